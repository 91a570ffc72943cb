// The trainer program itself, the same on every platform: start-up, main
// menu and exit. The Linux entry point and the simulation driver set up
// their platform with Host() and call PaxmereMain, which always ends
// through EndProgram.

#ifndef PAXMERE_APP_PAXMERE_H_
#define PAXMERE_APP_PAXMERE_H_

namespace paxmere {

[[noreturn]] void PaxmereMain();

}  // namespace paxmere

#endif  // PAXMERE_APP_PAXMERE_H_
