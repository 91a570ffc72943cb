#include "app/keying_practice.h"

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

ShortString PaddleMenuItems() {
  ShortString items = MenuItem(kBeginKey, Message(msgBegin));
  items += PaddleSettingItems(kFirstPaddleKey);
  items += MenuItem(kMainMenuKey, Message(msgMainMenuItem));
  return items;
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
  place.col = 7;
  place.row = 7;
  place.anchorKind = AnchorKind::TopRight;
  for (;;) {
    char key =
        VisitSettingsMenu(PaddleMenuItems(), place, paddleMenuItem,
                          [](char key, ScreenPoint point) {
                            ChangePaddleSetting(key - kFirstPaddleKey, point);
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
