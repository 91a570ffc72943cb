/*
 * Checks the event ring and the tick clocks from the foreground side, in simulated time. Some
 * tests post codes straight into the ring under the tick exclusion; others let a simulated keyer
 * post them or advance the ticks. Comparing the simulated time before and after a call shows
 * whether it waited and for how long. The ring and clocks are shared by the whole process, so
 * tests start from fresh state.
 */
#include "keyer/event_queue.h"

#include <gtest/gtest.h>

#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"

namespace paxmere {
namespace {

class EventQueueTest : public testing::Test {
 protected:
  void SetUp() override { ResetKeyerModules(); }

  // Posts as the tick step does, the foreground excluded.
  static void Post(uint8_t code) {
    TickExclusion exclusion;
    PostEvent(code);
  }

  SimPlatform sim;
  // Declared after sim, whose address it takes, so that it is destroyed first.
  ScopedHost host_{&sim};
};

TEST_F(EventQueueTest, HoldsOneHundredAndDropsTheRest) {
  for (int i = 0; i < kEventSlots; ++i) Post(i % 4 + 1);
  Post(WordGap);
  EXPECT_EQ(PendingEvents(), kEventSlots);
  for (int i = 0; i < kEventSlots; ++i) ASSERT_EQ(NextEvent(), i % 4 + 1);
  EXPECT_EQ(PendingEvents(), 0);
  EXPECT_EQ(sim.Now(), 0u);  // nothing waited
}

// The first 100 posts and takes bring both indexes back to slot 0. From i = 2 on, each post makes
// three waiting and one is taken, so the oldest is always the one posted at i - 2. Of the 250
// posts 248 are taken, which leaves 2.
TEST_F(EventQueueTest, KeepsOrderAcrossTheEndOfTheRing) {
  for (int i = 0; i < kEventSlots; ++i) Post(Dot);
  for (int i = 0; i < kEventSlots; ++i) NextEvent();
  // A full turn of the ring and then some, never more than 3 waiting.
  for (int i = 0; i < 250; ++i) {
    Post(i % 4 + 1);
    if (PendingEvents() == 3) {
      EXPECT_EQ(PeekEvent(), (i - 2) % 4 + 1);
      ASSERT_EQ(NextEvent(), (i - 2) % 4 + 1);
    }
  }
  EXPECT_EQ(PendingEvents(), 2);
}

TEST(EventQueueKeyerTest, NextEventWaitsForAKeyedElement) {
  KeyerRig rig;
  rig.HoldDash(40, 40);
  EXPECT_EQ(NextEvent(), Dash);
  EXPECT_EQ(rig.sim.Now(), 40u);
}

TEST(EventQueueKeyerTest, FlushDuringADashWaitsForTheWordGap) {
  KeyerRig rig;
  rig.HoldDash(1, 1);
  rig.sim.Advance(10);  // the dash sounds
  // The flush must empty the ring after its wait, not before: the events the keyer posts while
  // finishing the dash would otherwise remain.
  FlushEvents();
  // Dash 1-51, space to 69, LetterEnd in 86, WordGap in 137.
  EXPECT_EQ(rig.sim.Now(), 137u);
  EXPECT_EQ(PendingEvents(), 0);
  EXPECT_EQ(CurrentKeyerState(), KeyerState::Idle);
  // The ring starts over, not where the flushed events ended.
  rig.HoldDot(140, 140);
  EXPECT_EQ(NextEvent(), Dot);
}

TEST(EventQueueKeyerTest, FlushWhileIdleReturnsAtOnce) {
  KeyerRig rig;
  {
    // Scoped to end before FlushEvents, which takes the exclusion itself.
    TickExclusion exclusion;
    PostEvent(Dot);
  }
  FlushEvents();
  EXPECT_EQ(rig.sim.Now(), 0u);
  EXPECT_EQ(PendingEvents(), 0);
}

// Both conversions truncate, so a second can be lost on the way back: 1 s is 292 ticks, and 292 *
// 3414 is 996888 microseconds, read as 0 s.
TEST(CountdownTest, ConvertsSecondsAndTicks) {
  SimPlatform sim;
  ScopedHost host(&sim);
  struct {
    int16_t seconds;
    int32_t ticks;
    int16_t readBack;
  } const cases[] = {
      {0, 0, 0},
      {1, 292, 0},
      {120, 35149, 119},
      {3600, 1054481, 3599},  // needs more than 32 bits on the way
      {32767, 9597832, 32766},
      {-5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    SetCountdownSeconds(c.seconds);
    EXPECT_EQ(CountdownTicks(), c.ticks);
    EXPECT_EQ(CountdownSeconds(), c.readBack);
  }
}

TEST(CountdownTest, RunsDownToZeroAndStays) {
  KeyerRig rig;
  SetCountdownTicks(1);
  rig.sim.Advance(1);
  EXPECT_EQ(CountdownTicks(), 0);
  rig.sim.Advance(5);
  EXPECT_EQ(CountdownTicks(), 0);
  SetCountdownSeconds(2);  // 585 ticks
  rig.sim.Advance(293);
  EXPECT_EQ(CountdownTicks(), 292);
  EXPECT_EQ(CountdownSeconds(), 0);
}

TEST(TickCountTest, CountsTicksAndWraps) {
  KeyerRig rig;
  EXPECT_EQ(TickCount(), 0);
  rig.sim.Advance(65535);
  EXPECT_EQ(TickCount(), 65535);
  rig.sim.Advance(1);
  EXPECT_EQ(TickCount(), 0);
  rig.sim.Advance(7);
  ResetTickCount();
  EXPECT_EQ(TickCount(), 0);
}

TEST(MsToTicksTest, TruncatesToWholeTicks) {
  struct {
    int16_t ms;
    int32_t ticks;
  } const cases[] = {
      {1000, 292}, {400, 117}, {3, 0}, {32767, 9597}, {0, 0}, {-1000, -292},
  };
  for (const auto& c : cases) EXPECT_EQ(MsToTicks(c.ms), c.ticks) << c.ms;
}

TEST(WaitTicksMsTest, WaitsTheConvertedTicks) {
  KeyerRig rig;
  WaitTicksMs(1000);
  EXPECT_EQ(rig.sim.Now(), 292u);
  WaitTicksMs(3);  // less than a tick: no wait at all
  EXPECT_EQ(rig.sim.Now(), 292u);
  // The target is -14 ticks, which a count of 0 already meets.
  WaitTicksMs(-50);
  EXPECT_EQ(rig.sim.Now(), 292u);
}

}  // namespace
}  // namespace paxmere
