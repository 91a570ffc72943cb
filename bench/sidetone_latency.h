// The sidetone as it reaches a sound server, measured there: a recorder on
// the JACK server that scripts/bench starts (the dummy backend, 64-frame
// periods; JACK_DEFAULT_SERVER names it) takes the keyer's sidetone, and
// each press of the paddle on the UART loopback is timed from the contact
// to the first non-silent sample, on the server's clock mapped to the
// monotonic one, with and without a load on every core; each element's
// end from the keying line's fall to the sample where silence begins.
// Then the tick over a run with the server playing. Skipped, with the
// reason, where the server or the UART is missing. Called by the bench
// program.

#ifndef PAXMERE_BENCH_SIDETONE_LATENCY_H_
#define PAXMERE_BENCH_SIDETONE_LATENCY_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureSidetoneLatency(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_SIDETONE_LATENCY_H_
