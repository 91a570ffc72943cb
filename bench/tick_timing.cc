/*
 * Times the tick thread by putting in place of the keyer's timer handler one that stamps each tick
 * and then runs the keyer. MeasureTickTiming sizes the sample buffer before the platform starts,
 * sleeps while the handler fills it, then puts the plain handler back and works out lateness and
 * drift from a copy. The buffer, its count and the platform pointer are shared by the whole file,
 * so runs must not overlap.
 */
#include "bench/tick_timing.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "bench/stats.h"
#include "keyer/keyer_port.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

struct TickSample {
  int64_t deadlineNs;  // monotonic
  int64_t wokeNs;      // monotonic
  int64_t wallNs;      // the wall clock at the same moment
};

std::vector<TickSample> samples;
// Slots below this count are complete: the handler fills a slot first, then raises the count with
// release order, which the reader's load pairs with.
std::atomic<size_t> sampled{0};
LinuxPlatform* machine = nullptr;

int64_t WallNs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The keyer's own handler, with the moment it began noted first.
void MeasuringHandler() REQUIRES(tickExcluded) {
  TickSample sample{machine->tickDeadlineNs(), MonotonicNs(), WallNs()};
  size_t i = sampled.load(std::memory_order_relaxed);
  // Once the buffer is full, further samples are dropped rather than growing it on the tick
  // thread; the keyer still runs.
  if (i < samples.size()) {
    samples[i] = sample;
    sampled.store(i + 1, std::memory_order_release);
  }
  KeyerInterrupt();
}

// Ticks per hour by which the tick falls behind the wall clock (negative
// when it runs ahead): the slope of the wall clock over the deadlines
// gives the real length of a tick.
double DriftPerHour(const std::vector<TickSample>& taken) {
  std::vector<double> index, wall;
  for (const TickSample& s : taken) {
    // Periods are counted from the deadlines, not the samples, so a missing tick leaves a gap in
    // the index instead of bending the slope.
    double n = static_cast<double>(s.deadlineNs - taken[0].deadlineNs) /
               TickClock::kPeriodNs;
    index.push_back(std::round(n));
    wall.push_back(static_cast<double>(s.wallNs - taken[0].wallNs));
  }
  double realTickNs = Slope(index, wall);
  double hourNs = 3600e9;
  // Were the period 1000000 ns and the real tick 1000001 ns, this would be 3600000 - 3599996.4,
  // about 3.6 ticks lost an hour.
  return hourNs / TickClock::kPeriodNs - hourNs / realTickNs;
}

}  // namespace

std::vector<Figure> MeasureTickTiming(const BenchOptions& options) {
  samples.assign(
      static_cast<size_t>(options.seconds * 1e9 / TickClock::kPeriodNs) + 100,
      TickSample{});
  sampled = 0;
  LinuxConfig config;
  config.programName = "paxmere-bench";
  config.keyboardPaddle = true;
  config.audio = false;
  {
    LinuxPlatform platform(config);
    machine = &platform;
    ScopedHost host(&platform);
    platform.Start();
    SetKeyerDefaults();
    InstallKeyer();
    // The handler reads machine and samples from its first tick, so both are set before this.
    Host().SetTimerHandler(&MeasuringHandler);
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    Host().SetTimerHandler(&KeyerInterrupt);
    RemoveKeyer();
    TickClock::Counters counters = platform.tickCounters();
    machine = nullptr;

    std::vector<TickSample> taken(samples.begin(),
                                  samples.begin() + sampled.load());
    std::vector<double> lateUs;
    for (const TickSample& s : taken) {
      lateUs.push_back((s.wokeNs - s.deadlineNs) / 1e3);
    }
    // Drift needs two points: with one, Slope returns 0 and DriftPerHour would divide by it.
    if (taken.size() < 2) {
      return {Skipped("tick lateness", "us", AtMost(200),
                      "the tick thread did not run")};
    }
    std::string thread =
        counters.priority > 0 ? "real-time" : "normal priority";
    return {
        Measured("tick lateness p50 (" + thread + ")", Percentile(lateUs, 50),
                 "us"),
        Measured("tick lateness p99", Percentile(lateUs, 99), "us"),
        Measured("tick lateness p99.9", Percentile(lateUs, 99.9), "us",
                 AtMost(200)),
        Measured("tick lateness max", Largest(lateUs), "us", AtMost(1000)),
        Measured("ticks missed (a period late or dropped)",
                 static_cast<double>(counters.late + counters.skipped),
                 "ticks"),
        Measured("tick drift against the wall clock",
                 std::fabs(DriftPerHour(taken)), "ticks/h", AtMost(1)),
    };
  }
}

}  // namespace paxmere
