// paxmere-bench: measures the trainer against its goals and prints one
// table of figures; with --json=FILE it writes them there too. Started by
// scripts/bench.
//
//   paxmere-bench [--json=FILE] [--seconds=N] [--only=NAME,...]
//
// --seconds sets the length of each timed run (30 by default); --only
// runs the named measurements alone: tick, keying, midi, sidetone,
// trainer, sim, keyer, decoder, mixer, web, net.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/band_mixer_cost.h"
#include "bench/bench_options.h"
#include "bench/decoder_fists.h"
#include "bench/figure.h"
#include "bench/keyer_tick.h"
#include "bench/midi_to_keying.h"
#include "bench/net_load.h"
#include "bench/paddle_to_keying.h"
#include "bench/sidetone_latency.h"
#include "bench/sim_speed.h"
#include "bench/tick_timing.h"
#include "bench/trainer_load.h"
#include "bench/web_latency.h"

namespace paxmere {
namespace {

struct Measurement {
  const char* name;
  std::function<std::vector<Figure>(const BenchOptions&)> run;
};

std::vector<Measurement> Measurements() {
  return {
      {"tick", MeasureTickTiming},
      {"keying", MeasurePaddleToKeying},
      {"midi", MeasureMidiToKeying},
      {"sidetone", MeasureSidetoneLatency},
      {"trainer", MeasureTrainerLoad},
      {"sim", MeasureSimSpeed},
      {"keyer", [](const BenchOptions&) { return MeasureKeyerTick(); }},
      {"decoder", [](const BenchOptions&) { return MeasureDecoderFists(); }},
      {"mixer", [](const BenchOptions&) { return MeasureBandMixer(); }},
      {"web", MeasureWebLatency},
      {"net", MeasureNetLoad},
  };
}

int Main(int argc, char** argv) {
  BenchOptions options;
  std::string error;
  if (!ParseBenchOptions(argc, argv, &options, &error)) {
    std::cerr << "paxmere-bench: " << error << "\n";
    return 2;
  }
  // Google Benchmark reads its own flags; ours it never sees.
  int none = 1;
  benchmark::Initialize(&none, argv);
  std::vector<Figure> figures;
  for (const Measurement& m : Measurements()) {
    if (!options.Wants(m.name)) continue;
    std::cerr << "measuring " << m.name << "...\n";
    for (Figure& f : m.run(options)) figures.push_back(std::move(f));
  }
  PrintTable(std::cout, figures);
  if (!options.json.empty()) {
    std::ofstream out(options.json);
    WriteJson(out, figures);
    if (!out) {
      std::cerr << "paxmere-bench: cannot write " << options.json << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace paxmere

int main(int argc, char** argv) { return paxmere::Main(argc, argv); }
