#include "app/practice/keying_practice.h"

#include <algorithm>
#include <string>

#include "app/practice/fist_report.h"
#include "app/records/exercise_history.h"
#include "app/records/fist_history.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "app/shared/exercise_window.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "keyer/event_queue.h"
#include "keyer/fist_tally.h"
#include "keyer/keyer.h"
#include "keyer/keying_trace.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr char kBeginKey = '1';
constexpr char kFirstPaddleKey = '2';
constexpr char kMainMenuKey = '8';
// After the classic trainer's items, so that they keep their keys in both.
constexpr char kKeyerModeKey = '9';
// Last, after the keyer mode: the tenth item, chosen by its letter.
constexpr char kFistReportKey = 'A';

// Longer than a ShortString holds.
std::string PaddleMenuItems(const Settings& settings) {
  std::string items = MenuItem(kBeginKey, Message(msgBegin)).str();
  items += PaddleSettingItems(settings, kFirstPaddleKey).view();
  items += MenuItem(kMainMenuKey, Message(msgMainMenuItem)).view();
  if (!settings.extended) return items;
  items += KeyerModeItem(kKeyerModeKey).view();
  items += ValueItem(kFistReportKey, Message(msgFistReport),
                     Message(settings.fistReport ? msgEnabled : msgDisabled),
                     kPaddleItemWidth)
               .view();
  return items;
}

// The menu opens over the practice window, at row 7 while it is short
// enough (the classic menu always is), higher as it grows, so that it ends
// above the window's footer (row 19), which stays in sight.
int MenuRow(const std::string& items) {
  constexpr int kRow = 7;
  constexpr int kFooterRow = 19;
  // Frame, items, a blank row, "Select item", frame.
  int height =
      static_cast<int>(std::count(items.begin(), items.end(), '/')) + 4;
  return std::min(kRow, kFooterRow - height);
}

// The paddle setting a key of the menu names; -1 for none.
int PaddleSettingOf(char key) {
  if (key == kKeyerModeKey) return kKeyerModeSetting;
  if (key >= kFirstPaddleKey && key < kFirstPaddleKey + kPaddleSettings) {
    return key - kFirstPaddleKey;
  }
  return -1;
}

// Takes what the keyer has traced so far into tally.
void TakeTrace(FistTally* tally) {
  TraceRecord records[kTraceSlots];
  int taken;
  while ((taken = TakeKeyingTrace(records, kTraceSlots)) > 0) {
    for (int i = 0; i < taken; ++i) tally->Add(records[i]);
  }
}

// Writes what is keyed at the cursor until SK, measuring it in tally.
void KeyFreely(FistTally* tally) {
  for (;;) {
    WaitForEventPollingBreak();
    while (PendingEvents() > 0) {
      ShortString text;
      ReadKeyedText(text, true);
      // The letter just read is traced whole: its end was traced in the
      // tick that posted it.
      TakeTrace(tally);
      for (int i = 0; i < text.size(); ++i) {
        if (text[i] == EndOfWorkChar) return;
        WriteChar(text[i]);
      }
    }
  }
}

// The report on what the pass keyed, and its line in the history.
void ReportFist(const Settings& settings, const FistTally& tally) {
  FistFigures figures = MeasureFist(tally);
  ShowFistReport(settings, figures);
  AddToHistory(KeyingHistoryEntry(settings, figures, Host().LocalTimeNow()));
}

}  // namespace

char PaddleSettingsMenu(Settings& settings, int16_t* paddleMenuItem) {
  for (;;) {
    std::string items = PaddleMenuItems(settings);
    MenuPlace place;
    place.col = 7;
    place.row = MenuRow(items);
    place.anchorKind = AnchorKind::TopRight;
    char key = VisitSettingsMenu(
        items, place, paddleMenuItem, [&settings](char key, ScreenPoint point) {
          if (key == kFistReportKey) {
            settings.fistReport = !settings.fistReport;
          } else {
            ChangePaddleSetting(settings, PaddleSettingOf(key), point);
          }
          ApplyPaddleSettings(settings);
        });
    if (key == kBeginKey) return 'K';
    if (key == kMainMenuKey || key == 'I') return 'I';
  }
}

void KeyingPractice(Settings& settings) {
  int16_t paddleMenuItem = 1;
  Window window =
      ExerciseWindow(Message(msgKeyingPractice), Message(msgKeySkToExit));
  OpenWindow(&window);

  bool firstRun = true;
  TextAreaCursor cursor;
  while (PaddleSettingsMenu(settings, &paddleMenuItem) == 'K') {
    if (firstRun) {
      UseExerciseTextArea();
      ClearWindow();
      firstRun = false;
    } else {
      cursor.Return();
    }
    SetCursor(true);
    // What was keyed before "Begin" is not the pass's.
    ClearKeyingTrace();
    FistTally tally(KeyerSnapshot().dotTicks);
    KeyFreely(&tally);
    SetCursor(false);
    cursor.Leave();
    if (InEffect(settings).fistReport) ReportFist(settings, tally);
  }
  CloseWindow(&window);
}

}  // namespace paxmere
