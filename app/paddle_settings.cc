/*
 * Lists the paddle's settings as menu text and changes the one a menu index picks. Both follow one
 * order, which must stay the same in both: the four numbers of kPaddleValues, then connection,
 * then memory. The numbers live in settings and reach the keyer through ApplyPaddleSettings, while
 * the two switches are read and toggled by calls.
 */
#include "app/paddle_settings.h"

#include <cstdint>

#include "app/settings.h"
#include "dialogs/value_editor.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "screen/messages.h"
#include "screen/text_format.h"

namespace paxmere {

namespace {

struct PaddleValue {
  MessageId label;
  int16_t Settings::*value;
  int16_t min;
  int16_t max;
};

constexpr PaddleValue kPaddleValues[] = {
    {msgSpeed, &Settings::keyerSpeed, 40, 350},
    {msgPitch, &Settings::keyerPitch, 200, 1500},
    {msgDashDotRatio, &Settings::dashDotRatio, 2000, 6000},
    {msgGapDotRatio, &Settings::gapDotRatio, 300, 3000},
};
// Must equal the table's length: it is also the index of the connection switch, with memory one
// after it.
constexpr int kPaddleValueCount = 4;

ShortString Item(char key, MessageId label, const ShortString& value) {
  return ValueItem(key, Message(label), value, kPaddleItemWidth);
}

}  // namespace

ShortString PaddleSettingItems(char firstKey) {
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

void ChangePaddleSetting(int index, ScreenPoint point) {
  if (index >= 0 && index < kPaddleValueCount) {
    const PaddleValue& v = kPaddleValues[index];
    char exitChar;
    // v.value is a pointer to a member, so EditNumber gets the address of the settings field
    // itself.
    EditNumber(Message(v.label), v.min, v.max, point, &(settings.*v.value),
               &exitChar);
  } else if (index == kPaddleValueCount) {
    ToggleInverted();
  } else if (index == kPaddleValueCount + 1) {
    ToggleMemory();
  }
}

void ApplyPaddleSettings() {
  ApplyKeyerSettings(settings.keyerSpeed, settings.keyerPitch,
                     settings.dashDotRatio, settings.gapDotRatio);
}

}  // namespace paxmere
