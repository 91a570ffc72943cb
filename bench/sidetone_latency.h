// The time from a paddle contact to the sidetone leaving the sound
// device: the tick's lateness (p99.9, measured here again) plus the output
// latency the device granted the trainer's stream. Skipped where there is
// no sound device. Called by the bench program.

#ifndef PAXMERE_BENCH_SIDETONE_LATENCY_H_
#define PAXMERE_BENCH_SIDETONE_LATENCY_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureSidetoneLatency(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_SIDETONE_LATENCY_H_
