#include "app/reading_practice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace paxmere {
namespace {

// The menu keeps the playing time within 1 to 60 minutes; a hand-edited
// configuration may hold anything, and the countdown is a signed 16-bit
// number of seconds.
TEST(PlayingSecondsTest, MinutesFromAnyConfigurationValue) {
  struct Case {
    int16_t minutes;
    int16_t seconds;
  };
  const Case cases[] = {
      {1, 60},        {60, 3600}, {546, 32760}, {547, 32767},
      {32767, 32767}, {0, 0},     {-1, 0},      {-32768, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayingSeconds(c.minutes), c.seconds) << c.minutes;
  }
}

}  // namespace
}  // namespace paxmere
