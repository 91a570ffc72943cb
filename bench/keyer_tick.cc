#include "bench/keyer_tick.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "app/sim_machine_testutil.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

namespace {

// The simulated machine with its records switched off: what the keyer
// touches costs a store, as a real platform's atomic requests do.
class QuietMachine : public SimPlatform {
 public:
  uint8_t ReadModemStatus(uint16_t) override { return status; }
  uint8_t ReadModemControl(uint16_t) override { return control; }
  void WriteModemControl(uint16_t, uint8_t value) override { control = value; }
  void ToneOn(uint16_t hz) override { tone = hz; }
  void ToneOff() override { tone = 0; }

  uint8_t status = 0xC0;
  uint8_t control = 0x02;
  uint16_t tone = 0;
};

// A hand that holds random contacts for random spells, pausing long
// enough now and then for letter and word ends: modem status per tick.
std::array<uint8_t, 1 << 16> RandomHand() {
  std::array<uint8_t, 1 << 16> hand;
  std::mt19937 rng(7);
  size_t i = 0;
  while (i < hand.size()) {
    static constexpr uint8_t kContacts[] = {0xC0, 0x80, 0x40, 0x00};
    uint8_t status = kContacts[rng() % 4];
    size_t spell = 1 + rng() % (status == 0xC0 ? 150 : 60);
    for (size_t n = 0; n < spell && i < hand.size(); ++n) hand[i++] = status;
  }
  return hand;
}

// The loop stands in for the timer interrupt, which runs the step with the
// foreground shut out; the exclusion itself is no part of the figure.
void InterruptStep() NO_THREAD_SAFETY_ANALYSIS { KeyerTick(); }

// The modes as the figures name them; the trainer's own keeps the name the
// figure always had.
struct ModeFigure {
  KeyerMode mode;
  const char* name;
};
constexpr ModeFigure kModeFigures[] = {
    {KeyerMode::Standard, "keyer tick cost (median)"},
    {KeyerMode::IambicA, "keyer tick cost, iambic A (median)"},
    {KeyerMode::IambicB, "keyer tick cost, iambic B (median)"},
    {KeyerMode::Ultimatic, "keyer tick cost, Ultimatic (median)"},
    {KeyerMode::Bug, "keyer tick cost, bug (median)"},
    {KeyerMode::StraightKey, "keyer tick cost, straight key (median)"},
};

void KeyerTickCost(benchmark::State& state, KeyerMode mode) {
  QuietMachine machine;
  SimMachine simulation(&machine);
  SetKeyerMode(mode);
  InstallKeyer();
  ApplyKeyerSettings(100, 800, 3000, 1000);
  static const std::array<uint8_t, 1 << 16> hand = RandomHand();
  size_t i = 0;
  for (auto _ : state) {
    machine.status = hand[i++ & (hand.size() - 1)];
    InterruptStep();
    // The foreground takes the events now and then; rarely enough that
    // its share of the figure stays small.
    if (PendingEvents() >= 90) {
      while (PendingEvents() > 0) NextEvent();
    }
  }
}

// Keeps the median of each benchmark's repetitions, in nanoseconds.
class MedianReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }
  std::map<std::string, double> medians;
};

}  // namespace

std::vector<Figure> MeasureKeyerTick() {
  for (const ModeFigure& figure : kModeFigures) {
    benchmark::RegisterBenchmark(figure.name, KeyerTickCost, figure.mode)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kNanosecond);
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  std::vector<Figure> figures;
  for (const ModeFigure& figure : kModeFigures) {
    auto median = reporter.medians.find(figure.name);
    if (median == reporter.medians.end()) {
      figures.push_back(
          Skipped(figure.name, "ns", Below(200), "the benchmark did not run"));
    } else {
      figures.push_back(
          Measured(figure.name, median->second, "ns", Below(200)));
    }
  }
  return figures;
}

}  // namespace paxmere
