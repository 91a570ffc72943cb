// Must not compile under clang's thread-safety analysis: the keyer is set at
// rest before the tick is excluded, while the tick thread may already read
// the keyer's state. The test in CMakeLists.txt here expects the compiler
// to refuse it.

#include "keyer/keyer.h"
#include "platform/platform.h"

namespace paxmere {

void InstallTooEarly() {
  ResetKeyerMachine();
  TickExclusion exclusion;
}

}  // namespace paxmere
