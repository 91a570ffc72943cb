/*
 * Checks how a station's speed, fist and pitch come out of the settings and the random draws, and
 * how the Q code changes alter them. Most tests script the numbers drawn and also compare the
 * bounds asked for, which proves the order and number of draws as well as their results. One test
 * uses a seeded generator instead, to see that real draws keep to the ranges. Values a test does
 * not set are the defaults of Settings, and some expectations depend on them.
 */
#include "app/drill/drill_station.h"

#include <gtest/gtest.h>

#include <deque>

#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "platform/sim/scripted_random_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

class MakeStationTest : public ::testing::Test {
 protected:
  // Scripts exactly three numbers, so it suits settings without a pitch spread in effect; a spread
  // would ask for a fourth.
  Station Draw(int speedDraw, int fistDraw, int pitchDraw) {
    sim_.values = {speedDraw, fistDraw, pitchDraw};
    Station station;
    MakeStation(settings, &station);
    return station;
  }

  // Declared before machine_, which is constructed with its address; members are built in the
  // order of their declaration.
  ScriptedRandom sim_;
  SimMachine machine_{&sim_};
  Settings settings;
};

TEST_F(MakeStationTest, DrawsSpeedFistAndPitchInThatOrderWithinTheRanges) {
  settings.lowestSpeed = 60;
  settings.highestSpeed = 90;
  settings.lowestPitch = 400;
  settings.highestPitch = 700;
  // The highest draws: 30 of the 31 speeds from 60 gives 90, and 300 of the 301 pitches from 400
  // gives 700. Bounds of 31 and 301 show that both ends are included.
  Station station = Draw(30, 0, 300);
  EXPECT_EQ(station.speed, 90);
  EXPECT_EQ(station.pitch, 700);
  EXPECT_EQ(station.fist, FistStyle::Electronic);
  EXPECT_EQ(sim_.asked, (std::deque<int>{31, 100, 301}));
}

// Category 1 mix 30, 10, 30, 30: each running sum still picks the earlier
// style, one more picks the next.
TEST_F(MakeStationTest, FistFollowsTheRunningSumsOfTheCategory) {
  // As an r equal to a sum counts for the earlier style, Electronic gets 31 of the 100 values (0
  // to 30) and Straight (poor) only 29 (71 to 99).
  settings.lowestSpeed = settings.highestSpeed = 80;  // category 1
  struct Case {
    int r;
    FistStyle fist;
  } cases[] = {{0, FistStyle::Electronic},    {30, FistStyle::Electronic},
               {31, FistStyle::Bug},          {40, FistStyle::Bug},
               {41, FistStyle::StraightGood}, {70, FistStyle::StraightGood},
               {71, FistStyle::StraightPoor}, {99, FistStyle::StraightPoor}};
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(0, c.r, 0).fist, c.fist) << "r = " << c.r;
  }
}

TEST_F(MakeStationTest, SpeedAboveCategoryOneUsesTheSecondMix) {
  settings.category1HighestSpeed = 100;
  settings.lowestSpeed = settings.highestSpeed = 101;
  settings.fistMix[1][0] = 0;
  settings.fistMix[1][1] = 100;  // 0, 100, 0, 0
  settings.fistMix[1][2] = 0;
  // The same r of 50 tells the mixes apart: here the sums are 0 and 100, so Bug covers it, while
  // in the first mix 30 and 40 fall short and 70 covers it. A speed equal to the limit still
  // belongs to category 1.
  EXPECT_EQ(Draw(0, 50, 0).fist, FistStyle::Bug);
  settings.lowestSpeed = settings.highestSpeed = 100;
  EXPECT_EQ(Draw(0, 50, 0).fist, FistStyle::StraightGood);  // 30 10 30 30
}

// Values straight from a configuration file, unchecked.
TEST_F(MakeStationTest, CopesWithBoundsTheWrongWayRoundAndOddPercentages) {
  settings.lowestSpeed = 200;
  settings.highestSpeed = 100;
  settings.lowestPitch = 900;
  settings.highestPitch = 900;
  // Both mixes are emptied, so the result does not depend on the category of the speed. The r
  // drawn must be above 0, since 0 would equal the first sum and pick Electronic.
  settings.fistMix[0][0] = settings.fistMix[0][1] = 0;
  settings.fistMix[0][2] = settings.fistMix[0][3] = 0;
  settings.fistMix[1][0] = settings.fistMix[1][1] = 0;
  settings.fistMix[1][2] = settings.fistMix[1][3] = 0;
  Station station = Draw(100, 50, 7);
  EXPECT_EQ(station.speed, 200);
  EXPECT_EQ(station.pitch, 900);
  EXPECT_EQ(station.fist, FistStyle::StraightPoor);  // nothing covers r
  EXPECT_EQ(sim_.asked.front(), 101);

  settings.lowestSpeed = -32768;
  settings.highestSpeed = 32767;
  settings.fistMix[1][0] = 32767;
  settings.fistMix[1][1] = 32767;  // a sum past 16 bits
  // The widest range has 65536 values, and -32768 + 65535 = 32767. The first percentage alone
  // covers an r of 99, hence Electronic.
  station = Draw(65535, 99, 0);
  EXPECT_EQ(station.speed, 32767);
  EXPECT_EQ(station.fist, FistStyle::Electronic);
}

// A spread draws a fourth number and moves the pitch by it, within the
// pitches the menus allow; without one the three draws stay as they were
// (the test above).
TEST_F(MakeStationTest, PitchSpreadIsAFourthDrawAroundThePitch) {
  settings.extended = true;
  settings.pitchSpread = 50;
  struct Case {
    int16_t pitch;
    // The shift is the draw less 50, so 0 to 100 means -50 to +50. 1500 + 50 is held at 1500, and
    // 230 - 50 = 180 is raised to 200.
    int draw;
    int16_t heard;
  } cases[] = {{600, 0, 550},     {600, 50, 600}, {600, 100, 650},
               {1500, 100, 1500}, {200, 0, 200},  {230, 0, 200}};
  for (const Case& c : cases) {
    settings.lowestPitch = settings.highestPitch = c.pitch;
    sim_.asked.clear();
    sim_.values = {0, 0, 0, c.draw};
    Station station;
    MakeStation(settings, &station);
    EXPECT_EQ(station.pitch, c.heard) << c.pitch << " " << c.draw;
    // 201 is the number of speeds between the default bounds, 1 the single pitch, and 101 the
    // shifts of a spread of 50 either way.
    EXPECT_EQ(sim_.asked, (std::deque<int>{201, 100, 1, 101}));
  }
  // The classic trainer keeps the spread but draws as without one.
  settings.extended = false;
  sim_.asked.clear();
  sim_.values = {0, 0, 0};
  Station station;
  MakeStation(settings, &station);
  // The pitch bounds are still those of the last case, and nothing moves them now.
  EXPECT_EQ(station.pitch, 230);
  EXPECT_EQ(sim_.asked, (std::deque<int>{201, 100, 1}));
}

TEST_F(MakeStationTest, RealDrawsStayInRange) {
  SimMachine machine;
  machine.sim().SetSeed(7);
  settings.lowestSpeed = 50;
  settings.highestSpeed = 60;
  settings.lowestPitch = 500;
  settings.highestPitch = 510;
  bool sawLow = false, sawHigh = false;
  // With 11 possible speeds, 500 draws that miss 50 or 60 would point to an end left out of the
  // range. The fixed seed repeats the same draws.
  for (int i = 0; i < 500; ++i) {
    Station station;
    MakeStation(settings, &station);
    ASSERT_GE(station.speed, 50);
    ASSERT_LE(station.speed, 60);
    ASSERT_GE(station.pitch, 500);
    ASSERT_LE(station.pitch, 510);
    sawLow = sawLow || station.speed == 50;
    sawHigh = sawHigh || station.speed == 60;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

// Tenths are truncated before they are tripled, so 35 loses 9 and 26 loses 6. The two changes do
// not undo each other: 100 goes down to 70 and from there up to 91 only. 32000 + 9600 is held at
// the 16-bit limit.
TEST(StationChangeTest, QrsQrqAndQsd) {
  Station station;
  station.speed = 100;
  SendSlower(&station);
  EXPECT_EQ(station.speed, 70);
  station.speed = 100;
  SendFaster(&station);
  EXPECT_EQ(station.speed, 130);
  station.speed = 50;
  SendSlower(&station);
  SendSlower(&station);
  SendSlower(&station);
  EXPECT_EQ(station.speed, 20);  // 35, 26, 20
  station.speed = 32000;
  SendFaster(&station);
  EXPECT_EQ(station.speed, 32767);

  struct Case {
    FistStyle from, to;
  } cases[] = {{FistStyle::StraightPoor, FistStyle::StraightGood},
               {FistStyle::StraightGood, FistStyle::Electronic},
               {FistStyle::Bug, FistStyle::StraightGood},
               {FistStyle::Electronic, FistStyle::Electronic}};
  for (const Case& c : cases) {
    station.fist = c.from;
    SendBetter(&station);
    EXPECT_EQ(station.fist, c.to);
  }
}

}  // namespace
}  // namespace paxmere
