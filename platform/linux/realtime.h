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
// Sleeps while word holds expected, up to the monotonic clock's
// deadlineNs: true once it holds something else, false at the deadline.
// Early returns of the futex are waited out here.
bool WaitWhileEqualUntil(const std::atomic<uint32_t>& word, uint32_t expected,
                         int64_t deadlineNs);
// Wakes every thread blocked in WaitWhileEqual or WaitWhileEqualUntil on
// word. It never blocks, so a thread that must not (a sound callback) may
// call it.
void WakeAll(const std::atomic<uint32_t>& word);

// The real-time priorities of the platform's threads. The serial line's
// reader and writer sit low in the range, above every ordinary process.
// The tick sits above the sound servers as they usually run (JACK at 10,
// its clients at 5; PipeWire and PulseAudio at most 20, the ceiling rtkit
// grants), since a tick held up by a sound server's period is a late
// element; it costs a few microseconds a tick, so it starves nothing.
constexpr int kSerialPriority = 10;
constexpr int kTickPriority = 21;

// The tick's priority beside a sound callback that runs at
// callbackPriority (0: normal priority; -1: none known): kTickPriority,
// or higher where the sound system runs higher, keeping above the server
// whose client threads run a few steps below it (five, with JACK).
int TickPriorityAbove(int callbackPriority);

// Puts the calling thread under SCHED_FIFO at priority (or the highest
// the system allows this process, if that is lower) and asks for the
// least timer slack. An ordinary user is usually refused real-time
// scheduling; the thread then goes on at normal priority without a word.
// The priority granted, 0 for none.
int RequestRealtime(int priority);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_REALTIME_H_
