// What the running trainer costs the machine: CPU time, as a share of one
// core, idling in the main menu, during a Skill Drill run and during
// reading practice; bytes written to the terminal while idle and for one
// highlight move in a menu. Measured on build/paxmere in a
// pseudo-terminal, with the keyboard as its paddle; the CPU idle and in
// reading practice also with a serial paddle (on the UART loopback) and
// a MIDI paddle (a client on the JACK server JACK_DEFAULT_SERVER names).
// Called by the bench program.

#ifndef PAXMERE_BENCH_TRAINER_LOAD_H_
#define PAXMERE_BENCH_TRAINER_LOAD_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureTrainerLoad(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_TRAINER_LOAD_H_
