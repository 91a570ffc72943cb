#include "platform/linux/tick_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

namespace paxmere {
namespace {

constexpr int64_t kPeriod = TickClock::kPeriodNs;

// Time that stands still until the test moves it, so that the tick thread
// wakes exactly as late as a test says. A sleep returns once the time has
// reached its deadline. Once set running, the time jumps to the nearest
// deadline whenever every sleeper waits for one still ahead, so the ticks
// come one after another as fast as the machine goes, and never late.
class VirtualTime : public TickClock::Time {
 public:
  ~VirtualTime() override {
    {
      std::lock_guard<std::mutex> lock(mu_);
      quit_ = true;
      changed_.notify_all();
    }
    if (runner_.joinable()) runner_.join();
  }

  int64_t NowNs() override {
    std::lock_guard<std::mutex> lock(mu_);
    return now_;
  }

  void SleepUntilNs(int64_t deadlineNs) override {
    std::unique_lock<std::mutex> lock(mu_);
    auto sleeper = sleepers_.insert(deadlineNs);
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ >= deadlineNs; });
    sleepers_.erase(sleeper);
  }

  // Waits until the tick thread sleeps towards a deadline still ahead,
  // every step due by now run, and returns that deadline; -1 when it does
  // not come to rest.
  int64_t AwaitSleeper() {
    std::unique_lock<std::mutex> lock(mu_);
    bool resting = changed_.wait_for(lock, std::chrono::seconds(10),
                                     [&] { return Resting(); });
    return resting ? *sleepers_.begin() : -1;
  }

  // Moves the time to lateNs past the deadline of the resting sleeper: it
  // wakes as late as a thread held up by the kernel.
  void WakeLate(int64_t lateNs) {
    std::lock_guard<std::mutex> lock(mu_);
    now_ = *sleepers_.begin() + lateNs;
    changed_.notify_all();
  }

  void Run() {
    if (runner_.joinable()) return;
    runner_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mu_);
      for (;;) {
        changed_.wait(lock, [&] { return quit_ || Resting(); });
        if (quit_) return;
        now_ = *sleepers_.begin();
        changed_.notify_all();
      }
    });
  }

 private:
  bool Resting() const {
    return !sleepers_.empty() && *sleepers_.begin() > now_;
  }

  std::mutex mu_;
  std::condition_variable changed_;
  int64_t now_ = 0;
  std::multiset<int64_t> sleepers_;  // their deadlines
  bool quit_ = false;
  std::thread runner_;
};

// A tick clock on virtual time whose step counts itself and notes its
// deadline.
struct VirtualTick {
  VirtualTick() : clock([this] { Step(); }, &time) {}
  // Set running, the sleeping thread wakes and sees that it is to stop.
  ~VirtualTick() {
    time.Run();
    clock.Stop();
  }

  void Step() {
    steps.fetch_add(1);
    lastDeadline.store(clock.stepDeadlineNs());
    if (reenter.load()) {  // the step may exclude itself harmlessly
      clock.Exclude();
      clock.Allow();
    }
  }

  // Wakes the tick thread lateNs late, with the foreground holding the
  // exclusion meanwhile when excluded.
  void WakeLate(int64_t lateNs, bool excluded) {
    if (!excluded) {
      time.WakeLate(lateNs);
      return;
    }
    clock.Exclude();
    time.WakeLate(lateNs);
    EXPECT_EQ(steps.load(), 0) << "a step ran while excluded";
    clock.Allow();
  }

  VirtualTime time;
  std::atomic<int> steps{0};
  std::atomic<int64_t> lastDeadline{0};
  std::atomic<bool> reenter{false};
  TickClock clock;
};

// Late ticks are run back to back until the clock has caught up; from
// kCatchUpLimit periods on they are dropped and counted instead. Either
// way every deadline passed is run or dropped, the newest runs last, and
// the clock goes on from it on its own grid.
TEST(TickClockTest, LateTicksAreCaughtUpAndALongStallIsDropped) {
  struct Case {
    const char* what;
    int64_t lateNs;    // how late the thread wakes, once
    uint64_t late;     // steps begun a whole period late or more
    uint64_t skipped;  // deadlines dropped
  };
  const Case cases[] = {
      {"on time", 0, 0, 0},
      {"within its period", kPeriod - 1, 0, 0},
      {"one period late", kPeriod, 1, 0},
      {"seven and a half periods", 7 * kPeriod + kPeriod / 2, 7, 0},
      {"just short of the limit", 20 * kPeriod - 1, 19, 0},
      {"at the limit", 20 * kPeriod, 0, 20},
      {"after a suspend", 100000 * kPeriod + kPeriod / 3, 0, 100000},
  };
  for (const Case& c : cases) {
    for (bool excluded : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.what << (excluded ? ", excluded" : ""));
      VirtualTick tick;
      tick.clock.Start();
      int64_t due = tick.time.AwaitSleeper();
      ASSERT_GT(due, 0);
      tick.WakeLate(c.lateNs, excluded);
      int64_t next = tick.time.AwaitSleeper();
      ASSERT_GT(next, 0) << "the thread did not come to rest";

      TickClock::Counters counters = tick.clock.counters();
      EXPECT_EQ(counters.late, c.late);
      EXPECT_EQ(counters.skipped, c.skipped);
      EXPECT_EQ(counters.worstLatenessNs, c.lateNs);
      uint64_t passed = static_cast<uint64_t>(c.lateNs / kPeriod) + 1;
      EXPECT_EQ(counters.ticks + counters.skipped, passed);
      EXPECT_EQ(static_cast<uint64_t>(tick.steps.load()), counters.ticks);
      int64_t newest = due + static_cast<int64_t>(passed - 1) * kPeriod;
      EXPECT_EQ(tick.lastDeadline.load(), newest);
      EXPECT_EQ(next, newest + kPeriod);
    }
  }
}

// The clock every real run uses.
TEST(TickClockTest, TheMonotonicClockRunsTheSteps) {
  std::atomic<int> steps{0};
  TickClock clock([&] { steps.fetch_add(1); });
  clock.Start();
  for (int i = 0; i < 20; ++i) {
    int before = steps.load();
    clock.WaitForTick();
    ASSERT_GT(steps.load(), before) << "wait " << i;
  }
}

TEST(TickClockTest, WaitUntilIsAskedByTheTickAfterEachStep) {
  VirtualTick tick;
  tick.time.Run();
  tick.clock.Start();
  int target = tick.steps.load() + 10;
  int asks = 0;
  bool elsewhere = false;
  tick.clock.WaitUntil([&] {
    ++asks;
    elsewhere = elsewhere || !TickClock::OnTickThread();
    return tick.steps.load() >= target;
  });
  EXPECT_GE(tick.steps.load(), target);
  EXPECT_FALSE(elsewhere) << "asked by the waiter itself";
  EXPECT_GE(asks, 1);
  EXPECT_LE(asks, 10) << "asked more often than once a step";
}

TEST(TickClockTest, TheStepMayExcludeItself) {
  VirtualTick tick;
  tick.reenter = true;
  tick.time.Run();
  tick.clock.Start();
  for (int i = 0; i < 5; ++i) tick.clock.WaitForTick();
  EXPECT_GE(tick.steps.load(), 5);
}

TEST(TickClockTest, StopReleasesAWaiterAndLaterWaitsStillTakeAPeriod) {
  VirtualTick tick;
  tick.time.Run();
  tick.clock.Start();
  std::atomic<bool> quit{false};
  std::atomic<bool> asked{false};
  // A wait the tick would end only when told to quit; once the tick has
  // asked it, it surely waits.
  std::thread patient([&] {
    tick.clock.WaitUntil([&] {
      asked = true;
      return quit.load();
    });
  });
  while (!asked.load()) std::this_thread::yield();
  tick.clock.Stop();
  quit = true;
  patient.join();  // hangs if the wait outlives the clock
  // Without a tick a wait still takes a period: a polling loop never spins.
  int64_t start = tick.time.NowNs();
  uint64_t ticks = tick.clock.ticks();
  tick.clock.WaitForTick();
  EXPECT_EQ(tick.time.NowNs() - start, kPeriod);
  EXPECT_EQ(tick.clock.ticks(), ticks + 1);
}

TEST(TickClockTest, WaitingWhileExcludedIsAFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  VirtualTick tick;
  tick.clock.Start();
  EXPECT_DEATH(
      {
        tick.clock.Exclude();
        tick.clock.WaitForTick();
        tick.clock.Allow();
      },
      "waited with the tick excluded");
}

}  // namespace
}  // namespace paxmere
