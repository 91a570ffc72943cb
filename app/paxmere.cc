#include "app/paxmere.h"

#include <cstdlib>

#include "platform/platform.h"

namespace paxmere {

// Placeholder until the main program lands: names itself and ends.
void PaxmereMain() {
  Host().WriteConsoleLine("Paxmere 1.4b");
  Host().EndProgram(0);
  std::abort();  // EndProgram does not return
}

}  // namespace paxmere
