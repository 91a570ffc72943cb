/*
 * Shows and changes the keyer's settings through one numbering of indexes, which the table, the
 * item list and ChangePaddleSetting share. The four numbers live in Settings and reach the keyer
 * only through ApplyPaddleSettings, whereas connection and memory are read from and toggled in the
 * keyer itself. The mode is kept in both places.
 */
#include "app/settings/paddle_settings.h"

#include <cstdint>
#include <string>

#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "console/text_format.h"
#include "dialogs/value_editor.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

struct PaddleValue {
  MessageId label;
  // A pointer to member, so one table serves whichever Settings object is passed in.
  int16_t Settings::*value;
  ValueRange range;
};

// A row's position is its setting index and fixes its key, so reordering the rows renumbers the
// menu.
constexpr PaddleValue kPaddleValues[] = {
    {msgSpeed, &Settings::keyerSpeed, kKeyerSpeedRange},
    {msgPitch, &Settings::keyerPitch, kPitchRange},
    {msgDashDotRatio, &Settings::dashDotRatio, kDashDotRatioRange},
    {msgGapDotRatio, &Settings::gapDotRatio, kGapDotRatioRange},
};
// Must equal the number of rows: it bounds the table lookup, and connection and memory take the
// two indexes after it.
constexpr int kPaddleValueCount = 4;

// The modes' names, in the order of their numbers.
constexpr MessageId kModeNames[kKeyerModes] = {
    msgStandardKeyer, msgIambicA, msgIambicB,
    msgUltimatic,     msgBugKey,  msgStraightKey,
};

ShortString Item(char key, MessageId label, const ShortString& value) {
  return ValueItem(key, Message(label), value, kPaddleItemWidth);
}

}  // namespace

ShortString PaddleSettingItems(const Settings& settings, char firstKey) {
  ShortString items;
  char key = firstKey;
  for (const PaddleValue& v : kPaddleValues) {
    items += Item(key++, v.label, IntToText(settings.*v.value));
  }
  items += Item(key++, msgConnection,
                Message(KeyerInverted() ? msgInverted : msgNormal));
  items +=
      Item(key, msgMemory, Message(KeyerMemory() ? msgEnabled : msgDisabled));
  return items;
}

ShortString KeyerModeItem(char key) {
  int mode = static_cast<int>(KeyerModeSetting());
  return Item(key, msgKeyerMode, Message(kModeNames[mode]));
}

void ChangePaddleSetting(Settings& settings, int index, ScreenPoint point) {
  if (index >= 0 && index < kPaddleValueCount) {
    const PaddleValue& v = kPaddleValues[index];
    char exitChar;
    // The editor writes straight into the setting; exitChar is required by the call but not used.
    EditNumber(Message(v.label), v.range.min, v.range.max, point,
               &(settings.*v.value), &exitChar);
  } else if (index == kPaddleValueCount) {
    ToggleInverted();
  } else if (index == kPaddleValueCount + 1) {
    ToggleMemory();
  } else if (index == kKeyerModeSetting) {
    int next = (static_cast<int>(KeyerModeSetting()) + 1) % kKeyerModes;
    // Stored as well as set, so that the settings and the keyer agree on the mode.
    settings.keyerMode = static_cast<int16_t>(next);
    SetKeyerMode(KeyerModeFromNumber(next));
  }
}

void ApplyPaddleSettings(const Settings& settings) {
  ApplyKeyerSettings(settings.keyerSpeed, settings.keyerPitch,
                     settings.dashDotRatio, settings.gapDotRatio);
}

void PaddleMenu(Settings& settings, ScreenPoint point) {
  MenuPlace place;
  place.col = point.col;
  place.row = point.row;
  place.title = Message(msgPaddle);
  place.anchorKind = AnchorKind::BottomLeft;
  int16_t item = 1;
  char key;
  // The items are built anew on each pass, so a changed value shows at once.
  do {
    std::string items = PaddleSettingItems(settings, '1').str();
    if (settings.extended) items += KeyerModeItem('7').view();
    key = VisitSettingsMenu(
        items, place, &item, [&settings](char key, ScreenPoint editorPoint) {
          // Keys become indexes by distance from '1': '5' gives 4, the connection, and '7' gives
          // 6, the mode.
          ChangePaddleSetting(settings, key - '1', editorPoint);
          ApplyPaddleSettings(settings);
        });
  } while (key != 'I');
}

}  // namespace paxmere
