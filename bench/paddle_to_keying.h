// The time from a paddle contact closing to the keying line (DTR) rising,
// through the whole real path: a 16550 UART in internal loopback (OUT1
// drives RI, OUT2 drives DCD, DTR comes back as DSR), the kernel's driver,
// the Linux platform's serial line and tick, and the keyer. Presses come
// at random phases of the tick: while keying (60 ms after the last
// element), and after rests of 0.3 s and 2 s, which the lines' reading
// must not make slower. Called by the bench program.

#ifndef PAXMERE_BENCH_PADDLE_TO_KEYING_H_
#define PAXMERE_BENCH_PADDLE_TO_KEYING_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasurePaddleToKeying(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_PADDLE_TO_KEYING_H_
