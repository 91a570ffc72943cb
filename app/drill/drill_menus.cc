#include "app/drill/drill_menus.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "app/drill/drill_log_viewer.h"
#include "app/records/drill_log.h"
#include "app/settings/history_setting.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "dialogs/value_editor.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kSetupItemWidth = 30;
constexpr int kWorldItemWidth = 31;
constexpr int kCategoryItemWidth = 30;

// A submenu opened at point, over the menu it was chosen from.
MenuPlace SubmenuPlace(ScreenPoint point, MessageId title,
                       AnchorKind anchorKind) {
  MenuPlace place;
  place.col = point.col;
  place.row = point.row;
  place.title = Message(title);
  place.anchorKind = anchorKind;
  return place;
}

// A menu of items that would cover the key help on the screen's last row
// where it was to open rises to end just above it: its frame, the items, a
// blank row and the "Select item" row.
void KeepOnScreen(MenuPlace* place, int items) {
  place->row = std::min(place->row, kScreenRows - 1 - (items + 4) + 1);
}

using S = Settings;

// --- Setup menu. ---

void SelectQsoFile(Settings& settings, ScreenPoint point) {
  SelectFileName(Message(msgSelectFile), "QSO", point, &settings.qsoFile);
}

constexpr SettingsItem kSetupItems[] = {
    {'1', msgBegin},
    {'2', msgPaddle, {}, nullptr, PaddleMenu},
    {'3', msgWorldParameters, {}, nullptr, WorldParametersMenu},
    {'4',
     msgDuration,
     {&S::drillMinutes, kMinutesRange.min, kMinutesRange.max}},
    {'5', msgQsoFile, {}, FileNameShown<&S::qsoFile>, SelectQsoFile},
};
// The items that follow once a run has left a log, and those without one.
// The log items act on the last run's record (ActOnLog).
constexpr SettingsItem kLogItems[] = {
    {'6', msgExploreLog, {}, nullptr, nullptr, true},
    {'7', msgSaveLogFile, {}, nullptr, nullptr, true},
    {'8', msgMainMenuItem},
};
constexpr SettingsItem kNoLogItems[] = {
    {'6', msgMainMenuItem},
};
// The detailed log's switch, L for the log in every language.
constexpr SettingsItem kDetailedLogItem = {
    'L',
    msgDetailedLog,
    {},
    [](const Settings& settings) -> ShortString {
      return Message(settings.detailedLog ? msgEnabled : msgDisabled);
    },
    [](Settings& settings, ScreenPoint) {
      settings.detailedLog = !settings.detailedLog;
    }};

void ActOnLog(DrillRecord& record, char key) {
  if (key == '6') ExploreLog(record);
  if (key == '7') SaveLogFile(record);
}

std::vector<SettingsItem> SetupItems(const Settings& settings,
                                     const DrillLog& log) {
  std::vector<SettingsItem> items(std::begin(kSetupItems),
                                  std::end(kSetupItems));
  SettingsItems tail = log.empty() ? SettingsItems(kNoLogItems) : kLogItems;
  items.insert(items.end(), tail.begin(), tail.end());
  // The switches last, after the way out, so that the classic trainer's
  // items keep their keys.
  if (settings.extended) {
    items.push_back(kHistoryItem);
    items.push_back(kDetailedLogItem);
  }
  return items;
}

// --- "World" parameters. ---

constexpr SettingsItem kWorldItems[] = {
    {'1',
     msgHighestSpeed,
     {&S::highestSpeed, &S::lowestSpeed, kStationSpeedRange.max}},
    {'2',
     msgLowestSpeed,
     {&S::lowestSpeed, kStationSpeedRange.min, &S::highestSpeed}},
    {'3',
     msgHighestPitch,
     {&S::highestPitch, &S::lowestPitch, kPitchRange.max}},
    {'4', msgLowestPitch, {&S::lowestPitch, kPitchRange.min, &S::highestPitch}},
    {'5',
     msgDelayBetweenCalls,
     {&S::callDelay, kCallDelayRange.min, kCallDelayRange.max}},
    {'6', msgPatience, {&S::patience, kPatienceRange.min, kPatienceRange.max}},
    {'7',
     msgCategory1,
     {},
     nullptr,
     [](Settings& s, ScreenPoint p) { CategoryMenu(s, 1, p); }},
    {'8',
     msgCategory2,
     {},
     nullptr,
     [](Settings& s, ScreenPoint p) { CategoryMenu(s, 2, p); }},
    {'9',
     msgCategory1HighestSpeed,
     {&S::category1HighestSpeed, &S::lowestSpeed, &S::highestSpeed}},
    // The extended trainer's, after the nine of the classic one.
    {'A',
     msgEffectiveSpeed,
     {&S::drillEffectiveSpeed, kDrillEffectiveSpeedRange.min,
      kDrillEffectiveSpeedRange.max}},
    // The band. E moves down the menu, so it keys no item.
    {'B', msgNoise, {&S::qrn, kQrnRange.min, kQrnRange.max}},
    {'C',
     msgFadingDepth,
     {&S::qsbDepth, kQsbDepthRange.min, kQsbDepthRange.max}},
    {'D', msgFadingRate, {&S::qsbRate, kQsbRateRange.min, kQsbRateRange.max}},
    {'F', msgInterference, {&S::qrm, kQrmRange.min, kQrmRange.max}},
    {'G',
     msgPitchSpread,
     {&S::pitchSpread, kPitchSpreadRange.min, kPitchSpreadRange.max}},
};
constexpr int kClassicWorldItems = 9;

SettingsItems WorldItems(const Settings& settings) {
  SettingsItems all(kWorldItems);
  return settings.extended ? all : all.first(kClassicWorldItems);
}

// --- Pause menu. ---

constexpr SettingsItem kQrxItems[] = {
    {'1', msgContinue},
    {'2', msgPaddle, {}, nullptr, PaddleMenu},
    {'3', msgAbort},
};

// --- Fist categories. ---

constexpr MessageId kStyleLabels[kFistStyles] = {
    msgElectronic, msgBug, msgStraightGood, msgStraightPoor};

ShortString CategoryItems(const int16_t* mix) {
  ShortString items;
  for (int style = 0; style < kFistStyles; ++style) {
    items +=
        ValueItem(static_cast<char>('1' + style), Message(kStyleLabels[style]),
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

SetupChoice SkillDrillMenu(Settings& settings, DrillRecord& record) {
  MenuPlace place;
  place.col = 7;
  place.row = 5;
  place.anchorKind = AnchorKind::TopRight;
  int16_t item = 1;
  for (;;) {
    std::vector<SettingsItem> items = SetupItems(settings, record.drillLog);
    char key = VisitItemMenu(
        settings, items, kSetupItemWidth, place, &item,
        [&record](char key, ScreenPoint) { ActOnLog(record, key); });
    if (key == '1') return SetupChoice::Begin;
    if (key != 0) return SetupChoice::Leave;
  }
}

void WorldParametersMenu(Settings& settings, ScreenPoint point) {
  MenuPlace place =
      SubmenuPlace(point, msgWorldParameters, AnchorKind::BottomLeft);
  SettingsItems items = WorldItems(settings);
  // Opened from a taller setup menu, the band's items would pass the
  // screen's end; the classic menu always ends above it.
  KeepOnScreen(&place, static_cast<int>(items.size()));
  int16_t item = 1;
  while (VisitItemMenu(settings, items, kWorldItemWidth, place, &item) != 'I') {
  }
}

void CategoryMenu(Settings& settings, int category, ScreenPoint point) {
  int16_t* mix = settings.fistMix[category == 2 ? 1 : 0];
  MenuPlace place = SubmenuPlace(
      point, category == 2 ? msgCategory2 : msgCategory1, AnchorKind::TopLeft);
  // Below the World menu's band items the menu would pass the screen's
  // last row.
  KeepOnScreen(&place, kFistStyles);
  int16_t item = 1;
  bool done = false;
  while (!done) {
    VisitSettingsMenu(CategoryItems(mix).view(), place, &item,
                      [mix, &done](char key, ScreenPoint editorPoint) {
                        if (key >= '1' && key <= '4') {
                          int style = key - '1';
                          EditSetting(kStyleLabels[style], kPercentRange.min,
                                      kPercentRange.max, editorPoint,
                                      &mix[style]);
                        } else if (key == 'I') {
                          done = PercentagesComplete(mix);
                        }
                      });
  }
}

void SaveLogFile(DrillRecord& record) {
  ScreenPoint point;
  point.col = 50;
  point.row = 16;
  char exitChar;
  EditNumber(Message(msgFileNumber), 1, 9999, point, &record.logFileNumber,
             &exitChar);
  if (exitChar == 'I') return;
  ShortString name = IntToText(record.logFileNumber) + ".LOG";
  if (!WriteLogFile(record, name)) {
    MessageBox(Message(msgNotSavedIn) + name);
    return;
  }
  MessageBox(Message(msgSavedIn) + name);
  ++record.logFileNumber;
}

PauseChoice QrxMenu(Settings& settings) {
  MenuPlace place;
  place.col = 10;
  place.row = 5;
  place.title = "QRX";
  place.anchorKind = AnchorKind::Centre;
  int16_t item = 1;
  for (;;) {
    // No item shows a value, so no width is needed.
    char key = VisitItemMenu(settings, kQrxItems, 0, place, &item);
    if (key == '1') return PauseChoice::Continue;
    if (key != 0) return PauseChoice::Abort;
  }
}

}  // namespace paxmere
