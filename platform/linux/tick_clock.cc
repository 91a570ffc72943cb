#include "platform/linux/tick_clock.h"

#include <cstdio>
#include <cstdlib>

#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

thread_local bool onTickThread = false;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "paxmere: %s\n", what);
  std::abort();
}

class MonotonicTime : public TickClock::Time {
 public:
  int64_t NowNs() override { return MonotonicNs(); }
  void SleepUntilNs(int64_t deadlineNs) override {
    paxmere::SleepUntilNs(deadlineNs);
  }
};

}  // namespace

TickClock::Time* TickClock::Monotonic() {
  // Never destroyed: a tick thread may still read it while the process
  // ends.
  static Time* const time = new MonotonicTime;
  return time;
}

TickClock::TickClock(std::function<void()> step, Time* time)
    : step_(std::move(step)), time_(time) {
  // Priority inheritance: a foreground at normal priority holding the
  // exclusion is lifted to the tick's priority until it lets go.
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
  pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&exclusion_, &attr);
  pthread_mutexattr_destroy(&attr);
}

TickClock::~TickClock() {
  Stop();
  pthread_mutex_destroy(&exclusion_);
}

void TickClock::Start() {
  if (thread_.joinable()) return;
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void TickClock::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  running_ = false;
  // Release a foreground that waits for a tick that will never come.
  wake_.fetch_add(1);
  WakeAll(wake_);
}

bool TickClock::OnTickThread() { return onTickThread; }

void TickClock::Lock() NO_THREAD_SAFETY_ANALYSIS {
  if (pthread_mutex_lock(&exclusion_) != 0) {
    Fault("interrupts disabled twice");
  }
}

void TickClock::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  pthread_mutex_unlock(&exclusion_);
}

// The step holds the exclusion already; the analysis cannot tell the
// threads apart.
void TickClock::Exclude() NO_THREAD_SAFETY_ANALYSIS {
  if (onTickThread) return;
  Lock();
  foregroundExcludes_.store(true, std::memory_order_relaxed);
}

void TickClock::Allow() NO_THREAD_SAFETY_ANALYSIS {
  if (onTickThread) return;
  foregroundExcludes_.store(false, std::memory_order_relaxed);
  Unlock();
}

void TickClock::WaitUntil(const std::function<bool()>& ready) {
  if (foregroundExcludes_.load(std::memory_order_relaxed)) {
    Fault("the foreground waited with the tick excluded");
  }
  if (WaitForStep(ready)) return;
  // No tick will come: the caller's loop goes round at the tick's pace.
  do {
    time_->SleepUntilNs(time_->NowNs() + kPeriodNs);
    idle_.fetch_add(1);
  } while (!ready());
}

bool TickClock::WaitForStep(const std::function<bool()>& ready) {
  Lock();
  // The word is read before the clock's state: a Stop after this moves it.
  uint32_t seen = wake_.load();
  bool running = running_.load();
  if (running) waiter_ = &ready;
  Unlock();
  if (!running) return false;
  // Spurious returns are possible: wait until the word has moved.
  while (wake_.load() == seen) WaitWhileEqual(wake_, seen);
  Lock();
  bool found = waiter_ == nullptr;
  waiter_ = nullptr;
  Unlock();
  return found;
}

void TickClock::WaitForTick() {
  uint64_t start = ticks();
  WaitUntil([this, start] { return ticks() != start; });
}

uint64_t TickClock::ticks() const { return done_.load() + idle_.load(); }

TickClock::Counters TickClock::counters() const {
  Counters c;
  c.ticks = done_.load();
  c.late = late_.load();
  c.skipped = skipped_.load();
  c.worstLatenessNs = worst_.load();
  c.priority = granted_.load();
  return c;
}

void TickClock::RunStep() {
  Lock();
  if (step_) step_();
  done_.fetch_add(1);
  // Asked with the exclusion still held, so that ready() reads what the
  // step left; the waiter sleeps through every tick that brings it nothing.
  bool release = waiter_ != nullptr && (*waiter_)();
  if (release) waiter_ = nullptr;
  Unlock();
  if (release) {
    wake_.fetch_add(1);
    WakeAll(wake_);
  }
}

void TickClock::Run() {
  onTickThread = true;
  int requested = priority_.load();
  granted_ = RequestRealtime(requested);
  int64_t next = time_->NowNs() + kPeriodNs;
  while (!stop_.load(std::memory_order_relaxed)) {
    if (int wanted = priority_.load(std::memory_order_relaxed);
        wanted != requested) {
      requested = wanted;
      granted_ = RequestRealtime(wanted);
    }
    time_->SleepUntilNs(next);
    int64_t lateness = time_->NowNs() - next;
    if (lateness > worst_.load(std::memory_order_relaxed)) worst_ = lateness;
    int64_t behind = lateness / kPeriodNs;
    if (behind >= kCatchUpLimit) {
      // Keep this tick, drop the ones before it.
      skipped_.fetch_add(behind);
      next += behind * kPeriodNs;
    } else if (behind > 0) {
      // The deadlines after this one are already past: the loop runs them
      // back to back until it has caught up.
      late_.fetch_add(1);
    }
    deadline_.store(next, std::memory_order_relaxed);
    if (prelude_) prelude_();
    RunStep();
    next += kPeriodNs;
  }
}

}  // namespace paxmere
