// The cost of one keyer step in each keyer mode, measured with Google
// Benchmark on a machine whose paddle, speaker and keying line cost
// nothing, while a random hand keeps the keyer busy and the event queue in
// use. Called by the bench program.

#ifndef PAXMERE_BENCH_KEYER_TICK_H_
#define PAXMERE_BENCH_KEYER_TICK_H_

#include <vector>

#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureKeyerTick();

}  // namespace paxmere

#endif  // PAXMERE_BENCH_KEYER_TICK_H_
