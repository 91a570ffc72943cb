// How well the real tick thread of the Linux platform keeps time, with the
// keyer installed: the lateness of every tick against its deadline, the
// ticks missed, and the drift against the wall clock. Called by the bench
// program.

#ifndef PAXMERE_BENCH_TICK_TIMING_H_
#define PAXMERE_BENCH_TICK_TIMING_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureTickTiming(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_TICK_TIMING_H_
