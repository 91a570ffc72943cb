#include "platform/linux/realtime.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>

namespace paxmere {
namespace {

TEST(RealtimeTest, TheTickGoesAboveTheSoundServer) {
  struct Case {
    int callback;
    int tick;
  } const cases[] = {
      {-1, kTickPriority},  // no sound
      {0, kTickPriority},   // a callback at normal priority (ALSA)
      {5, kTickPriority},   // JACK's clients under a server at 10
      {65, 71},             // a server at 70
      {95, sched_get_priority_max(SCHED_FIFO)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TickPriorityAbove(c.callback), c.tick) << c.callback;
  }
}

// The bounded futex wait: a word already changed ends it at once, a word
// nobody changes holds it to the deadline and no further than a little
// past it, and a wake ends it long before a deadline far away.
TEST(RealtimeTest, ABoundedWaitEndsOnAWakeOrAtItsDeadline) {
  constexpr int64_t kMs = 1000000;
  std::atomic<uint32_t> word{1};
  int64_t start = MonotonicNs();
  EXPECT_TRUE(WaitWhileEqualUntil(word, 0, start + 60000 * kMs));
  EXPECT_FALSE(WaitWhileEqualUntil(word, 1, start - kMs)) << "deadline past";

  int64_t deadline = MonotonicNs() + 30 * kMs;
  EXPECT_FALSE(WaitWhileEqualUntil(word, 1, deadline));
  EXPECT_GE(MonotonicNs(), deadline);

  word.store(0);
  std::thread waker([&] {
    SleepUntilNs(MonotonicNs() + 20 * kMs);
    word.store(1);
    WakeAll(word);
  });
  start = MonotonicNs();
  EXPECT_TRUE(WaitWhileEqualUntil(word, 0, start + 60000 * kMs));
  EXPECT_LT(MonotonicNs() - start, 30000 * kMs) << "woken, not timed out";
  EXPECT_EQ(word.load(), 1u);
  waker.join();
}

}  // namespace
}  // namespace paxmere
