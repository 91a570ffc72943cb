/*
 * Checks the keyer to the tick on a simulated machine: how settings become tick counts, and what
 * events, tones and keying line changes a scripted paddle brings about. The timing tests lay down
 * presses on a KeyerRig, let ticks pass and compare the result with ticks worked out for a dot of
 * 17. Run empties the event queue after each tick, so the test of a full queue advances the
 * machine directly.
 */
#include "keyer/keyer.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "keyer/keyer_testutil.h"

namespace paxmere {
namespace {

// One row of settings and the tick counts due from it. The ratios are thousandths of a dot, so
// 3000 turns a dot of 17 into a dash of 51; half a space is rounded down, 17 to 8.
struct SettingsCase {
  int16_t speed, dashRatio, gapRatio;
  uint16_t dot, dash, space, halfSpace;
};

TEST(ApplyKeyerSettingsTest, TurnsSettingsIntoTicks) {
  SimPlatform sim;
  ScopedHost host(&sim);
  const SettingsCase cases[] = {
      {100, 3000, 1000, 17, 51, 17, 8},
      {40, 3000, 1000, 43, 129, 43, 21},
      {300, 3000, 1000, 5, 15, 5, 2},
      {350, 3000, 1000, 5, 15, 5, 2},
      {350, 3000, 300, 5, 15, 2, 1},  // a space of 1 tick becomes 2
      // 258 and 172 ticks: more than an 8-bit count holds.
      {40, 6000, 4000, 43, 258, 172, 86},
      // Nonsense from a configuration file: no division by zero, and no
      // count of 0 that would wrap round when counted down.
      {0, 3000, 1000, 1757, 5271, 1757, 878},
      {-20, 3000, 1000, 1757, 5271, 1757, 878},
      {2000, 3000, 1000, 1, 3, 2, 1},
      {100, 0, 0, 17, 1, 2, 1},
      {100, -3000, -1000, 17, 1, 2, 1},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dash "
                                    << c.dashRatio << " gap " << c.gapRatio);
    ApplyKeyerSettings(c.speed, 800, c.dashRatio, c.gapRatio);
    KeyerRecord k = KeyerSnapshot();
    EXPECT_EQ(k.dotTicks, c.dot);
    EXPECT_EQ(k.dashTicks, c.dash);
    EXPECT_EQ(k.spaceTicks, c.space);
    EXPECT_EQ(k.halfSpaceTicks, c.halfSpace);
    // The waits follow the dot and the dash, not the space: at speed 350 with a gap ratio of 300
    // the space is 2 ticks but the letter wait stays 5.
    EXPECT_EQ(k.letterWaitTicks, c.dot);
    EXPECT_EQ(k.wordWaitTicks, c.dash);
    EXPECT_EQ(k.pitch, 800);
  }
}

class KeyerTest : public testing::Test {
 protected:
  using Posted = KeyerRig::Posted;
  KeyerRig rig;
  SimPlatform& sim = rig.sim;
};

using Press = KeyerRig::Press;

struct TimingCase {
  const char* name;
  bool memory;
  std::vector<Press> presses;
  std::vector<std::pair<uint64_t, int>> events;
};

using Posted = KeyerRig::Posted;

// One element alone: its event, the tone and the keying line for its
// length, then LetterEnd and WordGap.
TEST(KeyerTimingTest, OneElementThenLetterEndThenWordGap) {
  struct Case {
    Press press;
    std::vector<Posted> events;
    uint64_t offAt;  // the tick in which tone and line go off
  };
  const Case cases[] = {
      {{'.', 1, 1}, {{1, Dot}, {52, LetterEnd}, {103, WordGap}}, 18},
      {{'-', 1, 3}, {{1, Dash}, {86, LetterEnd}, {137, WordGap}}, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press.contact);
    KeyerRig each;
    each.Hold(c.press);
    EXPECT_EQ(each.Run(200), c.events);
    std::vector<ToneChange> tones = {{1, 800}, {c.offAt, 0}};
    std::vector<SimPlatform::KeyingChange> keying = {{1, true},
                                                     {c.offAt, false}};
    EXPECT_EQ(each.sim.tones(), tones);
    EXPECT_EQ(each.sim.keying(), keying);
    EXPECT_EQ(CurrentKeyerState(), KeyerState::Idle);
  }
}

// A dot sounds ticks 1-17 and stops in tick 18; the space ends in tick 35,
// whose sampling flags come back on from tick 28 (memory) or tick 19 (no
// memory); LetterWait runs 36-52 and WordWait 53-103.
TEST(KeyerTimingTest, ElementsFollowThePaddle) {
  // An element after one that started in tick t starts at the earliest at t + 34 for a dot (17 +
  // 17) or t + 68 for a dash (51 + 17). With nothing pending, LetterEnd comes 17 ticks after that
  // and WordGap another 51: a dash from 137 gives 205, 222 and 273.
  const TimingCase cases[] = {
      {"both held: dot first, then alternating",
       true,
       {{'b', 1, 120}},
       {{1, Dot},
        {35, Dash},
        {103, Dot},
        {137, Dash},
        {222, LetterEnd},
        {273, WordGap}}},
      {"after a dash with both pending a dot wins",
       true,
       {{'-', 1, 1}, {'b', 2, 70}},
       {{1, Dash}, {69, Dot}, {103, Dash}, {188, LetterEnd}, {239, WordGap}}},
      {"memory: dash touched during the dot",
       true,
       {{'.', 1, 1}, {'-', 5, 7}},
       {{1, Dot}, {35, Dash}, {120, LetterEnd}, {171, WordGap}}},
      {"no memory: the same touch is ignored",
       false,
       {{'.', 1, 1}, {'-', 5, 7}},
       {{1, Dot}, {52, LetterEnd}, {103, WordGap}}},
      {"no memory: dash in the first tick of the space is ignored",
       false,
       {{'.', 1, 1}, {'-', 19, 19}},
       {{1, Dot}, {52, LetterEnd}, {103, WordGap}}},
      {"no memory: dash from the second tick of the space counts",
       false,
       {{'.', 1, 1}, {'-', 20, 20}},
       {{1, Dot}, {35, Dash}, {120, LetterEnd}, {171, WordGap}}},
      {"memory: dot in the first half of the space is ignored",
       true,
       {{'.', 1, 1}, {'.', 19, 28}},
       {{1, Dot}, {52, LetterEnd}, {103, WordGap}}},
      {"memory: dot in the second half of the space counts",
       true,
       {{'.', 1, 1}, {'.', 29, 29}},
       {{1, Dot}, {35, Dot}, {86, LetterEnd}, {137, WordGap}}},
      {"a dot in LetterWait continues the letter",
       true,
       {{'.', 1, 1}, {'.', 40, 40}},
       {{1, Dot}, {40, Dot}, {91, LetterEnd}, {142, WordGap}}},
      {"a dash in WordWait starts a letter without a WordGap",
       true,
       {{'.', 1, 1}, {'-', 60, 60}},
       {{1, Dot},
        {52, LetterEnd},
        {60, Dash},
        {145, LetterEnd},
        {196, WordGap}}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerRig each;
    // This flips the setting, so it relies on the rig's constructor having just put back the
    // defaults, with memory on.
    if (!c.memory) ToggleMemory();
    for (const Press& p : c.presses) each.Hold(p);
    std::vector<Posted> expected;
    for (auto [tick, event] : c.events) expected.push_back({tick, event});
    EXPECT_EQ(each.Run(300), expected);
  }
}

TEST_F(KeyerTest, MarksAndSpacesAreExactWhileSqueezing) {
  rig.HoldBoth(1, 120);
  rig.Run(300);
  // The marks last 17, 51, 17 and 51 ticks with 17 between them, as from 18 to 35. The last dash
  // starts at 137 although both contacts open after tick 120.
  std::vector<ToneChange> tones = {
      {1, 800},   {18, 0},  {35, 800},  {86, 0},
      {103, 800}, {120, 0}, {137, 800}, {188, 0}};
  EXPECT_EQ(sim.tones(), tones);
}

TEST_F(KeyerTest, FullQueueLosesEventsButNotTheTiming) {
  {
    // The queue belongs to the tick step, so the test posts under the exclusion, which the braces
    // end before ticks run again.
    TickExclusion exclusion;
    for (int i = 0; i < kEventSlots; ++i) PostEvent(Dash);
  }
  rig.HoldDot(1, 1);
  // Going past tick 103, where the WordGap falls due, shows that the keyer reaches Idle although
  // none of its own events found room.
  sim.Advance(110);
  EXPECT_EQ(PendingEvents(), kEventSlots);
  std::vector<ToneChange> tones = {{1, 800}, {18, 0}};
  EXPECT_EQ(sim.tones(), tones);
  EXPECT_EQ(CurrentKeyerState(), KeyerState::Idle);
}

TEST_F(KeyerTest, NewSettingsWaitForTheNextElement) {
  rig.HoldDot(1, 1);
  rig.HoldDot(300, 300);
  // Tick 5 lies inside the first dot, which keeps its 17 ticks and 800 Hz. The dot at 300 is the
  // first with the new values, so it goes off at 335.
  sim.Advance(5);
  ApplyKeyerSettings(50, 600, 3000, 1000);  // dot 35 ticks
  sim.Advance(400);
  std::vector<ToneChange> tones = {
      {1, 800}, {18, 0}, {300, 600}, {335, 0}};
  EXPECT_EQ(sim.tones(), tones);
}

}  // namespace
}  // namespace paxmere
