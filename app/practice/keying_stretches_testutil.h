// The keying line's stretches (on, off, on, ...) in ticks when an operator
// keys a pattern of "." and "-" carefully (each element's contact held
// until the keyer has started that element, then let go), on the
// simulated machine with the trainer's default settings: what the tests of
// the real programs, keyed the same way through a real paddle path (the
// UART loopback, a MIDI input), must reproduce.

#ifndef PAXMERE_APP_PRACTICE_KEYING_STRETCHES_TESTUTIL_H_
#define PAXMERE_APP_PRACTICE_KEYING_STRETCHES_TESTUTIL_H_

#include <string>
#include <vector>

namespace paxmere {

std::vector<int> SimulatedStretches(const std::string& pattern);

}  // namespace paxmere

#endif  // PAXMERE_APP_PRACTICE_KEYING_STRETCHES_TESTUTIL_H_
