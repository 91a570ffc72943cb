// The cost of the sound callback's work under band conditions: one buffer
// of 64 frames (a JACK period at 48 kHz, 1.33 ms of sound) rendered by the
// BandMixer on a clean band and with every condition at its worst, and
// what the heap grew by while it rendered. Called by the bench program.

#ifndef PAXMERE_BENCH_BAND_MIXER_COST_H_
#define PAXMERE_BENCH_BAND_MIXER_COST_H_

#include <vector>

#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureBandMixer();

}  // namespace paxmere

#endif  // PAXMERE_BENCH_BAND_MIXER_COST_H_
