#include "app/settings/paddle_settings.h"

#include <gtest/gtest.h>

#include <string_view>

#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "keyer/keyer.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// The mode's item reads as the other paddle items do: the label, blanks,
// the value ending in column 35. Bytes in code page 437.
TEST(PaddleSettingsTest, KeyerModeItemShowsTheModeInEachLanguage) {
  SimMachine machine;
  struct Case {
    uint8_t language;
    KeyerMode mode;
    std::string_view item;
  } cases[] = {
      {0, KeyerMode::Standard, "9 Keyer mode               Standard/"},
      {0, KeyerMode::StraightKey, "9 Keyer mode           Straight key/"},
      {1, KeyerMode::IambicA, "9 Manipulation           Iambique A/"},
      {1, KeyerMode::Bug, "9 Manipulation     Semi-automatique/"},
      {2, KeyerMode::Ultimatic, "9 Keyer-Modus             Ultimatic/"},
      {2, KeyerMode::StraightKey, "9 Keyer-Modus             Handtaste/"},
  };
  for (const Case& c : cases) {
    SelectLanguage(c.language);
    SetKeyerMode(c.mode);
    EXPECT_EQ(KeyerModeItem('9').view(), c.item);
  }
}

// The settings keep the mode's number, for the configuration file.
TEST(PaddleSettingsTest, ChoosingTheModeGoesOnToTheNextAndRoundAgain) {
  SimMachine machine;
  Settings settings;
  for (int step = 1; step <= kKeyerModes; ++step) {
    ChangePaddleSetting(settings, kKeyerModeSetting, ScreenPoint{});
    EXPECT_EQ(KeyerModeSetting(), KeyerModeFromNumber(step % kKeyerModes));
    EXPECT_EQ(settings.keyerMode, step % kKeyerModes);
  }
}

}  // namespace
}  // namespace paxmere
