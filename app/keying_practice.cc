#include "app/keying_practice.h"

#include <string>

#include "app/exercise_window.h"
#include "app/paddle_settings.h"
#include "app/settings_menu.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "screen/screen.h"
#include "screen/text_format.h"

namespace paxmere {

namespace {

constexpr char kBeginKey = '1';
constexpr char kFirstPaddleKey = '2';
constexpr char kMainMenuKey = '8';
// After the items the menu always had, so that their keys stay.
constexpr char kKeyerModeKey = '9';

// Longer than a ShortString holds.
std::string PaddleMenuItems() {
  std::string items = MenuItem(kBeginKey, Message(msgBegin)).str();
  items += PaddleSettingItems(kFirstPaddleKey).view();
  items += MenuItem(kMainMenuKey, Message(msgMainMenuItem)).view();
  items += KeyerModeItem(kKeyerModeKey).view();
  return items;
}

// The paddle setting a key of the menu names; -1 for none.
int PaddleSettingOf(char key) {
  if (key == kKeyerModeKey) return kKeyerModeSetting;
  if (key >= kFirstPaddleKey && key < kFirstPaddleKey + kPaddleSettings) {
    return key - kFirstPaddleKey;
  }
  return -1;
}

// Writes what is keyed at the cursor until SK.
void KeyFreely() {
  for (;;) {
    WaitForEventPollingBreak();
    while (PendingEvents() > 0) {
      ShortString text;
      ReadKeyedText(text, true);
      for (int i = 0; i < text.size(); ++i) {
        if (text[i] == EndOfWorkChar) return;
        WriteChar(text[i]);
      }
    }
  }
}

}  // namespace

char PaddleSettingsMenu(int16_t* paddleMenuItem) {
  MenuPlace place;
  // A row above the practice window's footer, which it leaves in sight.
  place.col = 7;
  place.row = 6;
  place.anchorKind = AnchorKind::TopRight;
  for (;;) {
    char key =
        VisitSettingsMenu(PaddleMenuItems(), place, paddleMenuItem,
                          [](char key, ScreenPoint point) {
                            ChangePaddleSetting(PaddleSettingOf(key), point);
                            ApplyPaddleSettings();
                          });
    if (key == kBeginKey) return 'K';
    if (key == kMainMenuKey || key == 'I') return 'I';
  }
}

void KeyingPractice() {
  int16_t paddleMenuItem = 1;
  Window window =
      ExerciseWindow(Message(msgKeyingPractice), Message(msgKeySkToExit));
  OpenWindow(&window);

  bool firstRun = true;
  TextAreaCursor cursor;
  while (PaddleSettingsMenu(&paddleMenuItem) == 'K') {
    if (firstRun) {
      UseExerciseTextArea();
      ClearWindow();
      firstRun = false;
    } else {
      cursor.Return();
    }
    SetCursor(true);
    KeyFreely();
    SetCursor(false);
    cursor.Leave();
  }
  CloseWindow(&window);
}

}  // namespace paxmere
