// Key-down to the first sound sample in the browser: bench/web_latency.mjs
// presses the dot lever of the web build's page (build-web/site, which
// scripts/bench builds where Emscripten, Node and Chromium are) in
// headless Chromium and times each press to its tone's first sample at
// the audio output, as the browser's output timestamp places it, split
// into the page's own share (to the sample the AudioWorklet renders),
// held to its goals, and the browser's (from there to the output).
// Called by the bench program.

#ifndef PAXMERE_BENCH_WEB_LATENCY_H_
#define PAXMERE_BENCH_WEB_LATENCY_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureWebLatency(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_WEB_LATENCY_H_
