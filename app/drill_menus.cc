#include "app/drill_menus.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "app/drill_log.h"
#include "app/drill_log_viewer.h"
#include "app/history_setting.h"
#include "app/paddle_settings.h"
#include "app/settings.h"
#include "app/settings_menu.h"
#include "dialogs/file_selector.h"
#include "dialogs/message_box.h"
#include "dialogs/value_editor.h"
#include "platform/platform.h"
#include "screen/messages.h"
#include "screen/text_format.h"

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

void EditSetting(MessageId title, int16_t min, int16_t max, ScreenPoint point,
                 int16_t* value) {
  char exitChar;
  EditNumber(Message(title), min, max, point, value, &exitChar);
}
void EditSetting(MessageId title, ValueRange range, ScreenPoint point,
                 int16_t* value) {
  EditSetting(title, range.min, range.max, point, value);
}

// A bound of a number editor: a fixed number, or another setting as it
// stands when the editor opens (a later change of that setting does not
// move this one back into range).
struct Bound {
  constexpr Bound(int fixed) : fixed(static_cast<int16_t>(fixed)) {}
  constexpr Bound(int16_t Settings::*setting) : setting(setting) {}
  int16_t Value(const Settings& settings) const {
    return setting != nullptr ? settings.*setting : fixed;
  }

  int16_t fixed = 0;
  int16_t Settings::*setting = nullptr;
};

// A number setting that an item shows and edits, the editor titled with
// the item's label.
struct NumberEdit {
  int16_t Settings::*value = nullptr;
  Bound min = 0;
  Bound max = 0;
};

// One item of a Skill Drill menu: its key and label, then either the
// number it edits, or what it shows (nullptr for nothing) and what choosing
// it does to the settings, or to the last run's record (the setup menu's
// log items). An item that does none of these ends the menu.
struct DrillItem {
  char key;
  MessageId label;
  NumberEdit number = {};
  ShortString (*shown)(const Settings& settings) = nullptr;
  void (*act)(Settings& settings, ScreenPoint point) = nullptr;
  void (*actOnRecord)(DrillRecord& record) = nullptr;

  bool EndsMenu() const {
    return number.value == nullptr && act == nullptr && actOnRecord == nullptr;
  }
};

using DrillItems = std::span<const DrillItem>;

// The item list of items, values right-aligned in width columns. Ten
// items of the World menu's width already pass a ShortString's 255
// characters, so the list is held whole.
std::string ItemList(const Settings& settings, DrillItems items, int width) {
  std::string list;
  for (const DrillItem& item : items) {
    ShortString entry;
    if (item.number.value != nullptr) {
      entry = ValueItem(item.key, Message(item.label),
                        IntToText(settings.*item.number.value), width);
    } else if (item.shown != nullptr) {
      entry =
          ValueItem(item.key, Message(item.label), item.shown(settings), width);
    } else {
      entry = MenuItem(item.key, Message(item.label));
    }
    list += entry.view();
  }
  return list;
}

const DrillItem* Find(DrillItems items, char key) {
  for (const DrillItem& item : items) {
    if (item.key == key) return &item;
  }
  return nullptr;
}

// What a menu's items work on: the settings, and in the setup menu the
// last run's record.
struct ItemTarget {
  Settings& settings;
  DrillRecord* record;
};

void Choose(const ItemTarget& target, const DrillItem& item,
            ScreenPoint point) {
  Settings& settings = target.settings;
  if (item.number.value != nullptr) {
    const NumberEdit& n = item.number;
    EditSetting(item.label, n.min.Value(settings), n.max.Value(settings), point,
                &(settings.*n.value));
  } else if (item.act != nullptr) {
    item.act(settings, point);
  } else if (item.actOnRecord != nullptr && target.record != nullptr) {
    item.actOnRecord(*target.record);
  }
}

// One choice in the menu of items: acts on the chosen item while the menu
// is open. Returns the key when the choice ends the menu ('I' included),
// otherwise 0.
char VisitDrillMenu(const ItemTarget& target, DrillItems items, int width,
                    const MenuPlace& place, int16_t* highlight) {
  auto choose = [&target, items](char key, ScreenPoint point) {
    const DrillItem* item = Find(items, key);
    if (item != nullptr) Choose(target, *item, point);
  };
  char key = VisitSettingsMenu(ItemList(target.settings, items, width), place,
                               highlight, choose);
  const DrillItem* item = Find(items, key);
  bool ends = key == 'I' || (item != nullptr && item->EndsMenu());
  return ends ? key : 0;
}

using S = Settings;

// --- Setup menu. ---

ShortString QsoFileShown(const Settings& settings) {
  return settings.qsoFile.empty() ? ShortString("?") : settings.qsoFile;
}

void SelectQsoFile(Settings& settings, ScreenPoint point) {
  char exitChar;
  SelectFile(Message(msgSelectFile), Message(msgFileKeysHelp), "QSO", point,
             &settings.qsoFile, &exitChar);
}

constexpr DrillItem kSetupItems[] = {
    {'1', msgBegin},
    {'2', msgPaddle, {}, nullptr, DrillPaddleMenu},
    {'3', msgWorldParameters, {}, nullptr, WorldParametersMenu},
    {'4',
     msgDuration,
     {&S::drillMinutes, kMinutesRange.min, kMinutesRange.max}},
    {'5', msgQsoFile, {}, QsoFileShown, SelectQsoFile},
};
// The items that follow once a run has left a log, and those without one.
constexpr DrillItem kLogItems[] = {
    {'6',
     msgExploreLog,
     {},
     nullptr,
     nullptr,
     [](DrillRecord& record) { ExploreLog(record); }},
    {'7', msgSaveLogFile, {}, nullptr, nullptr, SaveLogFile},
    {'8', msgMainMenuItem},
};
constexpr DrillItem kNoLogItems[] = {
    {'6', msgMainMenuItem},
};
// Last, after the way out, so that every older item keeps its key.
constexpr DrillItem kHistoryItem = {
    kHistoryKey,
    msgHistory,
    {},
    HistoryShown,
    [](Settings& settings, ScreenPoint) { ToggleHistory(settings); }};
// After it the detailed log's switch, L for the log in every language.
constexpr DrillItem kDetailedLogItem = {
    'L',
    msgDetailedLog,
    {},
    [](const Settings& settings) -> ShortString {
      return Message(settings.detailedLog ? msgEnabled : msgDisabled);
    },
    [](Settings& settings, ScreenPoint) {
      settings.detailedLog = !settings.detailedLog;
    }};

std::vector<DrillItem> SetupItems(const Settings& settings,
                                  const DrillLog& log) {
  std::vector<DrillItem> items(std::begin(kSetupItems), std::end(kSetupItems));
  DrillItems tail = log.empty() ? DrillItems(kNoLogItems) : kLogItems;
  items.insert(items.end(), tail.begin(), tail.end());
  if (settings.extended) {
    items.push_back(kHistoryItem);
    items.push_back(kDetailedLogItem);
  }
  return items;
}

// --- "World" parameters. ---

constexpr DrillItem kWorldItems[] = {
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

DrillItems WorldItems(const Settings& settings) {
  DrillItems all(kWorldItems);
  return settings.extended ? all : all.first(kClassicWorldItems);
}

// --- Pause menu. ---

constexpr DrillItem kQrxItems[] = {
    {'1', msgContinue},
    {'2', msgPaddle, {}, nullptr, DrillPaddleMenu},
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
    std::vector<DrillItem> items = SetupItems(settings, record.drillLog);
    char key = VisitDrillMenu({settings, &record}, items, kSetupItemWidth,
                              place, &item);
    if (key == '1') return SetupChoice::Begin;
    if (key != 0) return SetupChoice::Leave;
  }
}

void DrillPaddleMenu(Settings& settings, ScreenPoint point) {
  MenuPlace place = SubmenuPlace(point, msgPaddle, AnchorKind::BottomLeft);
  int16_t item = 1;
  char key;
  do {
    std::string items = PaddleSettingItems(settings, '1').str();
    if (settings.extended) items += KeyerModeItem('7').view();
    key = VisitSettingsMenu(
        items, place, &item, [&settings](char key, ScreenPoint editorPoint) {
          ChangePaddleSetting(settings, key - '1', editorPoint);
          ApplyPaddleSettings(settings);
        });
  } while (key != 'I');
}

void WorldParametersMenu(Settings& settings, ScreenPoint point) {
  MenuPlace place =
      SubmenuPlace(point, msgWorldParameters, AnchorKind::BottomLeft);
  DrillItems items = WorldItems(settings);
  // Opened from a taller setup menu, the band's items would pass the
  // screen's end; the classic menu always ends above it.
  KeepOnScreen(&place, static_cast<int>(items.size()));
  int16_t item = 1;
  while (VisitDrillMenu({settings, nullptr}, items, kWorldItemWidth, place,
                        &item) != 'I') {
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
                          EditSetting(kStyleLabels[style], kPercentRange,
                                      editorPoint, &mix[style]);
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
    char key = VisitDrillMenu({settings, nullptr}, kQrxItems, 0, place, &item);
    if (key == '1') return PauseChoice::Continue;
    if (key != 0) return PauseChoice::Abort;
  }
}

}  // namespace paxmere
