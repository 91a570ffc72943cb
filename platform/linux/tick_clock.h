// The real-time tick of the Linux platform. A thread of its own runs a step
// every 3414 us on absolute deadlines, so the ticks never drift from the
// wall clock; it holds the interrupt exclusion while the step runs, and the
// foreground takes the same exclusion to keep the step out. The foreground
// blocks in WaitForTick until the next step has run.

#ifndef PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_
#define PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace paxmere {

class TickClock {
 public:
  static constexpr int64_t kPeriodNs = 3414000;
  // A tick this many periods late or more is dropped rather than caught
  // up: after the process was stopped or the machine suspended, a burst of
  // hundreds of ticks would only garble the keyer.
  static constexpr int64_t kCatchUpLimit = 20;

  struct Counters {
    uint64_t ticks = 0;    // steps run
    uint64_t late = 0;     // steps that began a whole period late or more
    uint64_t skipped = 0;  // deadlines dropped beyond kCatchUpLimit
    int64_t worstLatenessNs = 0;
    bool realtime = false;  // the thread runs under SCHED_FIFO
  };

  // step runs on the tick thread, once per tick, with the exclusion held.
  explicit TickClock(std::function<void()> step);
  ~TickClock();  // Stops.
  TickClock(const TickClock&) = delete;
  TickClock& operator=(const TickClock&) = delete;

  void Start();
  // Joins the tick thread; a waiting foreground is released.
  void Stop();

  // The interrupt exclusion. From the tick thread itself (the step) they do
  // nothing: the step already runs excluded. Never nested.
  void Exclude();
  void Allow();

  // Returns once a step has run after the call began (after one period
  // when the clock is not running). Must not be called while the
  // foreground holds the exclusion.
  void WaitForTick();

  Counters counters() const;
  // The deadline of the step now running, on the monotonic clock; read
  // from inside the step, it measures how late the step began.
  int64_t stepDeadlineNs() const {
    return deadline_.load(std::memory_order_relaxed);
  }
  static bool OnTickThread();

 private:
  void Run();
  void RunStep();

  std::function<void()> step_;
  pthread_mutex_t exclusion_;
  std::atomic<bool> foregroundExcludes_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<uint64_t> done_{0};  // steps run
  // Moves after every step; WaitForTick sleeps on it (a futex word).
  std::atomic<uint32_t> sequence_{0};
  std::atomic<uint64_t> late_{0};
  std::atomic<uint64_t> skipped_{0};
  std::atomic<int64_t> worst_{0};
  std::atomic<int64_t> deadline_{0};
  std::atomic<bool> realtime_{false};
  std::thread thread_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TICK_CLOCK_H_
