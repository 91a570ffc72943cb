#include "platform/linux/tick_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/linux/realtime.h"

namespace paxmere {
namespace {

using std::chrono::milliseconds;

class TickClockTest : public ::testing::Test {
 protected:
  TickClockTest()
      : clock_([this] {
          steps_.fetch_add(1);
          if (reenter_) {  // the step may exclude itself harmlessly
            clock_.Exclude();
            clock_.Allow();
          }
        }) {}

  std::atomic<int> steps_{0};
  std::atomic<bool> reenter_{false};
  TickClock clock_;
};

TEST_F(TickClockTest, WaitForTickReturnsAfterAStepHasRun) {
  clock_.Start();
  for (int i = 0; i < 20; ++i) {
    int before = steps_.load();
    clock_.WaitForTick();
    ASSERT_GT(steps_.load(), before) << "wait " << i;
  }
}

TEST_F(TickClockTest, WaitUntilIsAskedByTheTickAfterEachStep) {
  clock_.Start();
  int target = steps_.load() + 10;
  int asks = 0;
  bool elsewhere = false;
  clock_.WaitUntil([&] {
    ++asks;
    elsewhere = elsewhere || !TickClock::OnTickThread();
    return steps_.load() >= target;
  });
  EXPECT_GE(steps_.load(), target);
  EXPECT_FALSE(elsewhere) << "asked by the waiter itself";
  EXPECT_GE(asks, 1);
  EXPECT_LE(asks, 10) << "asked more often than once a step";
}

TEST_F(TickClockTest, TheExclusionKeepsTheStepOutAndLateTicksAreCaughtUp) {
  clock_.Start();
  clock_.WaitForTick();
  clock_.Exclude();
  int held = steps_.load();
  std::this_thread::sleep_for(milliseconds(25));  // about seven periods
  EXPECT_EQ(steps_.load(), held);
  clock_.Allow();
  std::this_thread::sleep_for(milliseconds(5));
  // The ticks missed meanwhile were run, late, not lost.
  TickClock::Counters c = clock_.counters();
  EXPECT_GE(c.late, 1u);
  EXPECT_EQ(c.skipped, 0u);
  EXPECT_GE(steps_.load(), held + 7);
}

TEST_F(TickClockTest, ALongStallIsCountedNotReplayed) {
  clock_.Start();
  clock_.WaitForTick();
  int64_t start = MonotonicNs();
  uint64_t startTicks = clock_.counters().ticks;
  clock_.Exclude();
  std::this_thread::sleep_for(milliseconds(150));  // beyond the catch-up
  clock_.Allow();
  std::this_thread::sleep_for(milliseconds(100));
  TickClock::Counters c = clock_.counters();
  int64_t periods = (MonotonicNs() - start) / TickClock::kPeriodNs;
  EXPECT_GT(c.skipped, 0u);
  // Every deadline is accounted for, run or dropped.
  int64_t accounted = static_cast<int64_t>(c.ticks - startTicks + c.skipped);
  EXPECT_NEAR(accounted, periods, 3);
}

TEST_F(TickClockTest, TheStepMayExcludeItself) {
  reenter_ = true;
  clock_.Start();
  for (int i = 0; i < 5; ++i) clock_.WaitForTick();
  EXPECT_GE(steps_.load(), 5);
}

TEST_F(TickClockTest, StopReleasesAWaiterAndLaterWaitsStillPace) {
  clock_.Start();
  std::atomic<bool> quit{false};
  std::thread waiter([&] {
    while (!quit.load()) clock_.WaitForTick();
  });
  // One the tick would release only when told to quit.
  std::thread patient([&] { clock_.WaitUntil([&] { return quit.load(); }); });
  std::this_thread::sleep_for(milliseconds(20));
  clock_.Stop();
  quit = true;
  waiter.join();  // hangs if a wait outlives the clock
  patient.join();
  // Without a tick a wait still takes a period: a polling loop never spins.
  int64_t start = MonotonicNs();
  clock_.WaitForTick();
  EXPECT_GE(MonotonicNs() - start, TickClock::kPeriodNs / 2);
}

TEST_F(TickClockTest, WaitingWhileExcludedIsAFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  clock_.Start();
  EXPECT_DEATH(
      {
        clock_.Exclude();
        clock_.WaitForTick();
        clock_.Allow();
      },
      "waited with the tick excluded");
}

}  // namespace
}  // namespace paxmere
