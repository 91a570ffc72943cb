// The real-time tick of the Linux platform. A thread of its own runs a step
// every 3414 us on absolute deadlines, so the ticks never drift from the
// wall clock; it holds the interrupt exclusion while the step runs, and the
// foreground takes the same exclusion to keep the step out. The foreground
// blocks in WaitUntil until a step finds what it waits for. The thread
// reads the time from a Time it is given: the monotonic clock in every
// real run, a virtual clock in the tests of the catch-up rules.

#ifndef PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_
#define PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "base/tick.h"
#include "platform/linux/realtime.h"
#include "platform/platform.h"

namespace paxmere {

class TickClock {
 public:
  static constexpr int64_t kPeriodNs = int64_t{kTickMicroseconds} * 1000;
  // A tick this many periods late or more is dropped rather than caught
  // up: after the process was stopped or the machine suspended, a burst of
  // hundreds of ticks would only garble the keyer.
  static constexpr int64_t kCatchUpLimit = 20;

  struct Counters {
    uint64_t ticks = 0;    // steps run
    uint64_t late = 0;     // steps that began a whole period late or more
    uint64_t skipped = 0;  // deadlines dropped beyond kCatchUpLimit
    int64_t worstLatenessNs = 0;
    int priority = 0;  // the thread's SCHED_FIFO priority, 0 for none
  };

  // Where the clock reads the time and sleeps until a deadline.
  class Time {
   public:
    virtual ~Time() = default;
    virtual int64_t NowNs() = 0;
    // Returns once NowNs() has reached deadlineNs (at once if it has).
    virtual void SleepUntilNs(int64_t deadlineNs) = 0;
  };
  // The monotonic clock, shared and never destroyed.
  static Time* Monotonic();

  // step runs on the tick thread, once per tick, with the exclusion held.
  // time must outlive the clock.
  explicit TickClock(std::function<void()> step, Time* time = Monotonic());
  ~TickClock();  // Stops.
  TickClock(const TickClock&) = delete;
  TickClock& operator=(const TickClock&) = delete;

  // The real-time priority the tick thread asks for; by default
  // kTickPriority. Set after Start (once the sound system shows its
  // callback's priority), the thread takes it up before its next step.
  void SetPriority(int priority) { priority_.store(priority); }
  // prelude runs on the tick thread just before each step, outside the
  // exclusion, to fetch what the step is about to read; set before Start.
  void SetPrelude(std::function<void()> prelude) {
    prelude_ = std::move(prelude);
  }

  void Start();
  // Joins the tick thread; a waiting foreground is released.
  void Stop();

  // The interrupt exclusion: the platform's tick exclusion. From the tick
  // thread itself (the step) they do nothing: the step already runs
  // excluded. Never nested.
  void Exclude() ACQUIRE(tickExcluded);
  void Allow() RELEASE(tickExcluded);

  // Returns once a step run after the call began finds ready() true: the
  // tick thread asks it right after the step, with the exclusion still
  // held, and wakes the caller only then. One thread waits at a time, and
  // never while it holds the exclusion. Without a running clock (before
  // Start, after Stop) the caller asks ready() itself once a period, and
  // each such period counts as a tick, so a polling loop never spins.
  void WaitUntil(const std::function<bool()>& ready);
  // Returns once ticks() has moved on.
  void WaitForTick();
  // The steps run, and the periods waited without a running clock; moves
  // on before ready() is asked.
  uint64_t ticks() const;

  Counters counters() const;
  // The deadline of the step now running, on the clock's time; read
  // from inside the step, it measures how late the step began.
  int64_t stepDeadlineNs() const {
    return deadline_.load(std::memory_order_relaxed);
  }
  static bool OnTickThread();

 private:
  void Run();
  void RunStep();
  // The exclusion's mutex, taken by the step and the foreground alike.
  void Lock() ACQUIRE(tickExcluded);
  void Unlock() RELEASE(tickExcluded);
  // The running clock's part of WaitUntil: false when no step can be
  // relied on to ask ready().
  bool WaitForStep(const std::function<bool()>& ready);

  std::function<void()> step_;
  std::function<void()> prelude_;
  Time* const time_;
  pthread_mutex_t exclusion_;
  std::atomic<bool> foregroundExcludes_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<uint64_t> done_{0};  // steps run
  std::atomic<uint64_t> idle_{0};  // periods waited without a clock
  // What the waiting thread waits for. The step clears it when it holds.
  const std::function<bool()>* waiter_ GUARDED_BY(tickExcluded) = nullptr;
  // Moves when the waiter is released; it sleeps on it (a futex word).
  std::atomic<uint32_t> wake_{0};
  std::atomic<uint64_t> late_{0};
  std::atomic<uint64_t> skipped_{0};
  std::atomic<int64_t> worst_{0};
  std::atomic<int64_t> deadline_{0};
  std::atomic<int> priority_{kTickPriority};  // read by the tick thread
  std::atomic<int> granted_{0};
  std::thread thread_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_
