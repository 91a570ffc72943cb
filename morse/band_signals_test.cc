#include "morse/band_signals.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "morse/morse_testutil.h"
#include "platform/platform.h"
#include "platform/sim/scripted_random_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

std::vector<uint16_t> Steps(const QrmSignal& signal) {
  return std::vector<uint16_t>(signal.steps, signal.steps + signal.count);
}

// Silence first, then tone and silence in turn: a dot is one unit (100 ms
// at 60 a minute), a dash three, the gap inside a letter one, after it
// three, and a blank makes that seven.
TEST(KeyTextTest, KeysAsACleanElectronicHand) {
  struct Case {
    const char* text;
    std::vector<uint16_t> steps;
  } cases[] = {
      {"AN", {0, 100, 100, 300, 300, 300, 100, 100, 300}},
      {"e e", {0, 100, 700, 100, 300}},
      {" T", {400, 300, 300}},
  };
  SimPlatform sim;
  ScopedHost host(&sim);
  ResetMorseModules();
  for (const Case& c : cases) {
    QrmSignal signal;
    KeyText(c.text, 60, &signal);
    EXPECT_EQ(Steps(signal), c.steps) << c.text;
  }
  // A text beyond the storage is cut where it is full.
  QrmSignal full;
  KeyText(ShortString(std::string(200, '5')), 60, &full);
  EXPECT_EQ(full.count, QrmSignal::kMostSteps);
}

TEST(DrawPitchTest, WithinTheSpreadAndTheBounds) {
  ScriptedRandom sim;
  ScopedHost host(&sim);
  ResetMorseModules();
  struct Case {
    uint16_t pitch;
    int16_t spread;
    int draw;
    uint16_t drawn;
  } cases[] = {
      {600, 100, 0, 500},    // the lowest of the spread
      {600, 100, 200, 700},  // the highest
      {600, 100, 100, 600},
      {250, 100, 0, 200},    // held to the lowest bound
      {950, 100, 200, 1000}, // and to the highest
  };
  for (const Case& c : cases) {
    sim.values = {c.draw};
    sim.asked.clear();
    EXPECT_EQ(DrawPitch(c.pitch, c.spread, 200, 1000), c.drawn) << c.draw;
    EXPECT_EQ(sim.asked, std::deque<int>{2 * c.spread + 1});
  }
  sim.asked.clear();
  EXPECT_EQ(DrawPitch(600, 0, 200, 1000), 600);
  EXPECT_TRUE(sim.asked.empty()) << "no spread draws nothing";
}

TEST(DrawQrmTest, AChanceThenAPitchOffTheStationsAndAKind) {
  ScriptedRandom sim;
  ScopedHost host(&sim);
  ResetMorseModules();
  struct Case {
    const char* name;
    int16_t qrm;
    uint16_t pitch;
    std::deque<int> draws;  // chance, offset, below, delay, kind, length
    bool drawn;
    uint16_t hz;
    std::vector<uint16_t> steps;
  } cases[] = {
      {"no chance", 30, 600, {30}, false, 0, {}},
      {"a carrier below",
       30,
       800,
       {29, 200, 0, 250, 1, 500},
       true,
       400,
       {250, 1500}},
      {"below would be too low",
       100,
       250,
       {99, 0, 0, 0, 1, 0},
       true,
       450,
       {0, 1000}},
      {"another call above",
       100,
       600,
       {0, 50, 1, 10, 0},
       true,
       850,
       {10, 100, 300}},
  };
  for (const Case& c : cases) {
    sim.values = c.draws;
    QrmSignal signal;
    EXPECT_EQ(DrawQrm(c.qrm, c.pitch, "E", 60, &signal), c.drawn) << c.name;
    EXPECT_TRUE(sim.values.empty()) << c.name << ": every draw used";
    if (!c.drawn) continue;
    EXPECT_EQ(signal.hz, c.hz) << c.name;
    EXPECT_EQ(signal.level, c.qrm) << c.name;
    EXPECT_EQ(Steps(signal), c.steps) << c.name;
  }
  sim.asked.clear();
  QrmSignal none;
  EXPECT_FALSE(DrawQrm(0, 600, "E", 60, &none));
  EXPECT_TRUE(sim.asked.empty()) << "a clean band draws nothing";
}

}  // namespace
}  // namespace paxmere
