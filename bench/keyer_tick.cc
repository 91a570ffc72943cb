#include "bench/keyer_tick.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "app/settings/sim_machine_testutil.h"
#include "keyer/event_queue.h"
#include "keyer/hand_decoder.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/modem_lines.h"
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

  uint8_t status = kLineRi | kLineDcd;
  uint8_t control = kLineRts;
  uint16_t tone = 0;
};

// A hand that holds random contacts for random spells, pausing long
// enough now and then for letter and word ends: modem status per tick.
std::array<uint8_t, 1 << 16> RandomHand() {
  std::array<uint8_t, 1 << 16> hand;
  std::mt19937 rng(7);
  size_t i = 0;
  while (i < hand.size()) {
    static constexpr uint8_t kContacts[] = {kLineRi | kLineDcd, kLineDcd,
                                            kLineRi, 0};
    uint8_t status = kContacts[rng() % 4];
    size_t spell = 1 + rng() % (status == kContacts[0] ? 150 : 60);
    for (size_t n = 0; n < spell && i < hand.size(); ++n) hand[i++] = status;
  }
  return hand;
}

// The loop stands in for the timer interrupt, which runs the step with the
// foreground shut out; the exclusion itself is no part of the figure.
void InterruptStep() NO_THREAD_SAFETY_ANALYSIS { KeyerTick(); }

// The foreground takes the events now and then; rarely enough that its
// share of the figure stays small.
void TakeEventsNowAndThen() {
  if (PendingEvents() >= 90) {
    while (PendingEvents() > 0) NextEvent();
  }
}

// The modes as the figures name them; the trainer's own keyer, which
// every user runs, has the plain name.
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
    TakeEventsNowAndThen();
  }
}

// A straight key in a poor hand at 100 characters a minute: letters of one
// to five elements, every mark and gap stretched or shortened by up to
// 40 %, now and then a word gap. Key state per tick.
std::array<bool, 1 << 16> PoorFist() {
  std::array<bool, 1 << 16> hand{};
  std::mt19937 rng(11);
  auto jittered = [&rng](int ticks) {
    return ticks * (6 + static_cast<int>(rng() % 9)) / 10;
  };
  size_t i = 0;
  auto key = [&](bool down, int ticks) {
    for (int n = 0; n < ticks && i < hand.size(); ++n) hand[i++] = down;
  };
  while (i < hand.size()) {
    int elements = 1 + static_cast<int>(rng() % 5);
    for (int e = 0; e < elements; ++e) {
      key(true, jittered(rng() % 2 == 0 ? 17 : 51));
      key(false, jittered(e + 1 < elements ? 17 : 51));
    }
    if (rng() % 5 == 0) key(false, jittered(119));
  }
  return hand;
}

// Posts into the event queue as the tick step would; the loop stands in
// for the timer interrupt, as for the keyer.
class QueueSink : public KeyerEventSink {
 public:
  void Post(KeyerEvent event) override NO_THREAD_SAFETY_ANALYSIS {
    PostEvent(event);
  }
};

void HandDecoderTickCost(benchmark::State& state) {
  QuietMachine machine;
  SimMachine simulation(&machine);
  InstallKeyer();
  static const std::array<bool, 1 << 16> hand = PoorFist();
  QueueSink sink;
  HandDecoder decoder(&sink, 17);
  size_t i = 0;
  for (auto _ : state) {
    decoder.Tick(hand[i++ & (hand.size() - 1)]);
    TakeEventsNowAndThen();
  }
}

// The dearest tick: the one that ends a mark, where the decoder splits its
// window of marks again. The mark and the space around it are fed whole,
// which costs next to nothing.
void HandDecoderMarkEndCost(benchmark::State& state) {
  QuietMachine machine;
  SimMachine simulation(&machine);
  InstallKeyer();
  QueueSink sink;
  HandDecoder decoder(&sink, 17);
  std::mt19937 rng(5);
  std::array<uint32_t, 256> marks;
  for (uint32_t& mark : marks) {
    mark = (rng() % 2 == 0 ? 17 : 51) * (6 + rng() % 9) / 10;
  }
  size_t i = 0;
  for (auto _ : state) {
    decoder.Mark(marks[i++ & (marks.size() - 1)]);
    decoder.Tick(false);
    decoder.Space(16);
    TakeEventsNowAndThen();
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
  struct CostFigure {
    std::string name;
    double goal;  // ns
  };
  std::vector<CostFigure> costs;
  auto repeated = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
        benchmark::kNanosecond);
  };
  for (const ModeFigure& figure : kModeFigures) {
    repeated(
        benchmark::RegisterBenchmark(figure.name, KeyerTickCost, figure.mode));
    costs.push_back({figure.name, 200});
  }
  // The decoder that the straight key's figure includes, alone, and its
  // dearest tick.
  const char* decoderTick = "hand decoder tick cost (median)";
  const char* decoderMarkEnd = "hand decoder mark end cost (median)";
  repeated(benchmark::RegisterBenchmark(decoderTick, HandDecoderTickCost));
  costs.push_back({decoderTick, 200});
  repeated(
      benchmark::RegisterBenchmark(decoderMarkEnd, HandDecoderMarkEndCost));
  costs.push_back({decoderMarkEnd, 2000});

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  std::vector<Figure> figures;
  for (const CostFigure& cost : costs) {
    auto median = reporter.medians.find(cost.name);
    if (median == reporter.medians.end()) {
      figures.push_back(Skipped(cost.name, "ns", Below(cost.goal),
                                "the benchmark did not run"));
    } else {
      figures.push_back(
          Measured(cost.name, median->second, "ns", Below(cost.goal)));
    }
  }
  return figures;
}

}  // namespace paxmere
