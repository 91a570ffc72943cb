// The hand decoder on the table of random fists that its tests use: for
// each hand the character error rate of the decoder (once it has had two
// words to lock on) beside that of a reader told the hand's true speed,
// its goal, and the decoder's cost per tick on that hand. Called by the
// bench program.

#ifndef PAXMERE_BENCH_DECODER_FISTS_H_
#define PAXMERE_BENCH_DECODER_FISTS_H_

#include <vector>

#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureDecoderFists();

}  // namespace paxmere

#endif  // PAXMERE_BENCH_DECODER_FISTS_H_
