// How much faster than real time paxmere-sim runs the trainer: simulated
// seconds per real second over a full three-minute Skill Drill script
// (drill_speed/). Called by the bench program.

#ifndef PAXMERE_BENCH_SIM_SPEED_H_
#define PAXMERE_BENCH_SIM_SPEED_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureSimSpeed(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_SIM_SPEED_H_
