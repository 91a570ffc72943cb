#include "app/drill_menus.h"

#include <cstdint>
#include <functional>

#include "app/drill_log.h"
#include "app/drill_log_viewer.h"
#include "app/paddle_settings.h"
#include "app/settings.h"
#include "app/settings_menu.h"
#include "dialogs/file_selector.h"
#include "dialogs/message_box.h"
#include "dialogs/value_editor.h"
#include "screen/messages.h"
#include "screen/text_format.h"

namespace paxmere {

namespace {

constexpr int kSetupItemWidth = 30;
constexpr int kWorldItemWidth = 31;
constexpr int kCategoryItemWidth = 30;

ShortString ValueItem(char key, MessageId label, const ShortString& value,
                      int width) {
  return ValueItem(key, Message(label), value, width);
}

ShortString PlainItem(char key, MessageId label) {
  return MenuItem(key, Message(label));
}

// A submenu opened at point, over the menu it was chosen from.
MenuPlace SubmenuPlace(ScreenPoint point, MessageId title, int anchorKind) {
  MenuPlace place;
  place.col = point.col;
  place.row = point.row;
  place.title = Message(title);
  place.anchorKind = anchorKind;
  return place;
}

// Visits the menu, its items built afresh for each choice, until the user
// leaves it.
void VisitUntilLeft(const std::function<ShortString()>& items,
                    const MenuPlace& place, const MenuAction& act) {
  int16_t item = 1;
  while (VisitSettingsMenu(items(), place, &item, act) != 'I') {
  }
}

void EditSetting(MessageId title, int16_t min, int16_t max, ScreenPoint point,
                 int16_t* value) {
  char exitChar;
  EditNumber(Message(title), min, max, point, value, &exitChar);
}
void EditSetting(MessageId title, ValueRange range, ScreenPoint point,
                 int16_t* value) {
  EditSetting(title, range.min, range.max, point, value);
}

// --- Setup menu. ---

ShortString SetupItems(bool withLog) {
  ShortString items = PlainItem('1', msgBegin) + PlainItem('2', msgPaddle);
  items += PlainItem('3', msgWorldParameters);
  items += ValueItem('4', msgDuration, IntToText(settings.drillMinutes),
                     kSetupItemWidth);
  ShortString qso =
      settings.qsoFile.empty() ? ShortString("?") : settings.qsoFile;
  items += ValueItem('5', msgQsoFile, qso, kSetupItemWidth);
  if (withLog) {
    items += PlainItem('6', msgExploreLog) + PlainItem('7', msgSaveLogFile) +
             PlainItem('8', msgMainMenuItem);
  } else {
    items += PlainItem('6', msgMainMenuItem);
  }
  return items;
}

void SetupAction(char key, bool withLog, ScreenPoint point) {
  switch (key) {
    case '2':
      DrillPaddleMenu(point);
      break;
    case '3':
      WorldParametersMenu(point);
      break;
    case '4':
      EditSetting(msgDuration, kMinutesRange, point, &settings.drillMinutes);
      break;
    case '5': {
      char exitChar;
      SelectFile(Message(msgSelectFile), Message(msgFileKeysHelp), "QSO", point,
                 &settings.qsoFile, &exitChar);
      break;
    }
    case '6':
      if (withLog) ExploreLog();
      break;
    case '7':
      if (withLog) SaveLogFile();
      break;
  }
}

// --- "World" parameters. ---

ShortString WorldItems() {
  const Settings& s = settings;
  int w = kWorldItemWidth;
  ShortString items =
      ValueItem('1', msgHighestSpeed, IntToText(s.highestSpeed), w);
  items += ValueItem('2', msgLowestSpeed, IntToText(s.lowestSpeed), w);
  items += ValueItem('3', msgHighestPitch, IntToText(s.highestPitch), w);
  items += ValueItem('4', msgLowestPitch, IntToText(s.lowestPitch), w);
  items += ValueItem('5', msgDelayBetweenCalls, IntToText(s.callDelay), w);
  items += ValueItem('6', msgPatience, IntToText(s.patience), w);
  items += PlainItem('7', msgCategory1) + PlainItem('8', msgCategory2);
  items += ValueItem('9', msgCategory1HighestSpeed,
                     IntToText(s.category1HighestSpeed), w);
  return items;
}

// A bound that names another setting is taken as that setting stands now.
void WorldAction(char key, ScreenPoint point) {
  Settings& s = settings;
  switch (key) {
    case '1':
      EditSetting(msgHighestSpeed, s.lowestSpeed, kStationSpeedRange.max, point,
                  &s.highestSpeed);
      break;
    case '2':
      EditSetting(msgLowestSpeed, kStationSpeedRange.min, s.highestSpeed, point,
                  &s.lowestSpeed);
      break;
    case '3':
      EditSetting(msgHighestPitch, s.lowestPitch, kPitchRange.max, point,
                  &s.highestPitch);
      break;
    case '4':
      EditSetting(msgLowestPitch, kPitchRange.min, s.highestPitch, point,
                  &s.lowestPitch);
      break;
    case '5':
      EditSetting(msgDelayBetweenCalls, kCallDelayRange, point, &s.callDelay);
      break;
    case '6':
      EditSetting(msgPatience, kPatienceRange, point, &s.patience);
      break;
    case '7':
      CategoryMenu(1, point);
      break;
    case '8':
      CategoryMenu(2, point);
      break;
    case '9':
      EditSetting(msgCategory1HighestSpeed, s.lowestSpeed, s.highestSpeed,
                  point, &s.category1HighestSpeed);
      break;
  }
}

// --- Fist categories. ---

constexpr MessageId kStyleLabels[kFistStyles] = {
    msgElectronic, msgBug, msgStraightGood, msgStraightPoor};

ShortString CategoryItems(const int16_t* mix) {
  ShortString items;
  for (int style = 0; style < kFistStyles; ++style) {
    items += ValueItem(static_cast<char>('1' + style), kStyleLabels[style],
                       IntToText(mix[style]) + "%", kCategoryItemWidth);
  }
  return items;
}

// True when the four add up to 100; otherwise a box says by how much they
// miss. Added in full width, so that no sum wraps round to 100.
bool PercentagesComplete(const int16_t* mix) {
  long sum = 0;
  for (int style = 0; style < kFistStyles; ++style) sum += mix[style];
  if (sum < 100) {
    MessageBox(Message(msgRemainingPercent) + IntToText(100 - sum) + "% ?");
    return false;
  }
  if (sum > 100) {
    MessageBox(Message(msgExceedingPercent) + IntToText(sum - 100) + "% ?");
    return false;
  }
  return true;
}

}  // namespace

SetupChoice SkillDrillMenu() {
  MenuPlace place;
  place.col = 7;
  place.row = 5;
  place.anchorKind = 2;
  int16_t item = 1;
  for (;;) {
    bool withLog = !drillLog.empty();
    char key = VisitSettingsMenu(SetupItems(withLog), place, &item,
                                 [withLog](char key, ScreenPoint point) {
                                   SetupAction(key, withLog, point);
                                 });
    if (key == '1') return SetupChoice::Begin;
    if (key == 'I' || (withLog && key == '8') || (!withLog && key == '6')) {
      return SetupChoice::Leave;
    }
  }
}

void DrillPaddleMenu(ScreenPoint point) {
  VisitUntilLeft([] { return PaddleSettingItems('1'); },
                 SubmenuPlace(point, msgPaddle, 4),
                 [](char key, ScreenPoint editorPoint) {
                   ChangePaddleSetting(key - '1', editorPoint);
                   ApplyPaddleSettings();
                 });
}

void WorldParametersMenu(ScreenPoint point) {
  VisitUntilLeft(WorldItems, SubmenuPlace(point, msgWorldParameters, 4),
                 WorldAction);
}

void CategoryMenu(int category, ScreenPoint point) {
  int16_t* mix = settings.fistMix[category == 2 ? 1 : 0];
  MenuPlace place =
      SubmenuPlace(point, category == 2 ? msgCategory2 : msgCategory1, 1);
  int16_t item = 1;
  bool done = false;
  while (!done) {
    VisitSettingsMenu(CategoryItems(mix), place, &item,
                      [mix, &done](char key, ScreenPoint editorPoint) {
                        if (key >= '1' && key <= '4') {
                          int style = key - '1';
                          EditSetting(kStyleLabels[style], kPercentRange,
                                      editorPoint, &mix[style]);
                        } else if (key == 'I') {
                          done = PercentagesComplete(mix);
                        }
                      });
  }
}

void SaveLogFile() {
  ScreenPoint point;
  point.col = 50;
  point.row = 16;
  char exitChar;
  EditNumber(Message(msgFileNumber), 1, 9999, point, &logFileNumber, &exitChar);
  if (exitChar == 'I') return;
  ShortString name = IntToText(logFileNumber) + ".LOG";
  if (!WriteLogFile(name)) {
    MessageBox(Message(msgNotSavedIn) + name);
    return;
  }
  MessageBox(Message(msgSavedIn) + name);
  ++logFileNumber;
}

PauseChoice QrxMenu() {
  MenuPlace place;
  place.col = 10;
  place.row = 5;
  place.title = "QRX";
  place.anchorKind = 5;
  int16_t item = 1;
  ShortString items = PlainItem('1', msgContinue) + PlainItem('2', msgPaddle) +
                      PlainItem('3', msgAbort);
  for (;;) {
    char key =
        VisitSettingsMenu(items, place, &item, [](char key, ScreenPoint point) {
          if (key == '2') DrillPaddleMenu(point);
        });
    if (key == '1') return PauseChoice::Continue;
    if (key == '3' || key == 'I') return PauseChoice::Abort;
  }
}

}  // namespace paxmere
