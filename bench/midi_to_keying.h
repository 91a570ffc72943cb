// The time from a MIDI paddle's note to the keying line and the tone
// request, through the whole real path: a client on a JACK server (the
// one JACK_DEFAULT_SERVER names; scripts/bench starts one on the dummy
// backend) sends the note, RtMidi's JACK client hands it to the Linux
// platform's MIDI paddle, and the tick's keyer starts the element. Timed
// from the period in which the note left the client. Called by the bench
// program.

#ifndef PAXMERE_BENCH_MIDI_TO_KEYING_H_
#define PAXMERE_BENCH_MIDI_TO_KEYING_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureMidiToKeying(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_MIDI_TO_KEYING_H_
