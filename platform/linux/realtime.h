// Time and scheduling for the platform's time-critical threads (the tick
// and the serial line's reader and writer), which must run within a
// fraction of a tick of being woken even on a busy machine.

#ifndef PAXMERE_PLATFORM_LINUX_REALTIME_H_
#define PAXMERE_PLATFORM_LINUX_REALTIME_H_

#include <atomic>
#include <cstdint>

namespace paxmere {

// The monotonic clock, in nanoseconds.
int64_t MonotonicNs();
// Sleeps until the monotonic clock reaches deadlineNs (at once if past).
void SleepUntilNs(int64_t deadlineNs);

// Blocks while word holds expected (a futex wait; it may return early, so
// callers loop). Unlike std::atomic::wait it goes to sleep at once instead
// of spinning and yielding first, which at 293 waits a second would cost
// more than everything else the trainer does while idle.
void WaitWhileEqual(const std::atomic<uint32_t>& word, uint32_t expected);
// Wakes every thread blocked in WaitWhileEqual on word.
void WakeAll(const std::atomic<uint32_t>& word);

// Puts the calling thread under SCHED_FIFO at a modest priority and asks
// for the least timer slack. An ordinary user is usually refused real-time
// scheduling; the thread then goes on at normal priority without a word.
// True when SCHED_FIFO was granted.
bool RequestRealtime();

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_REALTIME_H_
