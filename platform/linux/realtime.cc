#include "platform/linux/realtime.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace paxmere {

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void SleepUntilNs(int64_t deadlineNs) {
  timespec ts;
  ts.tv_sec = deadlineNs / 1000000000;
  ts.tv_nsec = deadlineNs % 1000000000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) ==
         EINTR) {
  }
}

namespace {

// ThreadSanitizer holds a signal back until the thread it lands on calls
// into the C library or sleeps in a call it knows to block; a futex wait
// is neither, so a foreground asleep in one would never see the terminal's
// signals (a resize, a termination). Built with it, the waits take short
// naps instead, which their callers see as early returns.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif
constexpr int64_t kSanitizerNapNs = 1000000;

// The kernel takes the word by address; std::atomic<uint32_t> is a plain
// 32-bit word.
uint32_t* Word(const std::atomic<uint32_t>& word) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(&word));
}

}  // namespace

void WaitWhileEqual(const std::atomic<uint32_t>& word, uint32_t expected) {
  if (kThreadSanitizer) {
    if (word.load() == expected) SleepUntilNs(MonotonicNs() + kSanitizerNapNs);
    return;
  }
  syscall(SYS_futex, Word(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr,
          0);
}

bool WaitWhileEqualUntil(const std::atomic<uint32_t>& word, uint32_t expected,
                         int64_t deadlineNs) {
  for (;;) {
    if (word.load() != expected) return true;
    int64_t now = MonotonicNs();
    if (now >= deadlineNs) return false;
    if (kThreadSanitizer) {
      SleepUntilNs(std::min(deadlineNs, now + kSanitizerNapNs));
      continue;
    }
    // The bitset wait takes an absolute time on the monotonic clock, so
    // early returns never stretch the bound.
    timespec deadline;
    deadline.tv_sec = deadlineNs / 1000000000;
    deadline.tv_nsec = deadlineNs % 1000000000;
    syscall(SYS_futex, Word(word), FUTEX_WAIT_BITSET_PRIVATE, expected,
            &deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
  }
}

void WakeAll(const std::atomic<uint32_t>& word) {
  syscall(SYS_futex, Word(word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr,
          nullptr, 0);
}

int TickPriorityAbove(int callbackPriority) {
  constexpr int kAboveServer = 6;
  return std::min(std::max(kTickPriority, callbackPriority + kAboveServer),
                  sched_get_priority_max(SCHED_FIFO));
}

int RequestRealtime(int priority) {
  // Without real-time scheduling the kernel may defer a wake-up by its
  // default slack of 50 us.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  sched_param param{};
  param.sched_priority = priority;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) {
    return priority;
  }
  // A user in the audio group is often granted real-time scheduling up to
  // a limit (RLIMIT_RTPRIO); as near the priority as that allows.
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return 0;
  int allowed = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, priority));
  if (allowed < sched_get_priority_min(SCHED_FIFO)) return 0;
  param.sched_priority = allowed;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0
             ? allowed
             : 0;
}

}  // namespace paxmere
