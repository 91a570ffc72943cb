// keycheck, the paddle line tester: it supplies the contacts of a paddle on
// the first serial port and shows "Dot" and "Dash" while the contacts are
// closed, until a key is pressed. Runs on any Platform; keycheck_main.cc
// starts it on the Linux one, the tests on the simulated one.

#ifndef PAXMERE_TESTER_KEYCHECK_H_
#define PAXMERE_TESTER_KEYCHECK_H_

namespace paxmere {

[[noreturn]] void KeycheckMain();

}  // namespace paxmere

#endif  // PAXMERE_TESTER_KEYCHECK_H_
