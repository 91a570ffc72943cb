#include "runtime/dos_services.h"

#include <cstdlib>

#include "platform/platform.h"

namespace paxmere {

ShortString CommandArg(int n) {
  return ShortString(Host().Program().CommandArg(n));
}

void EndProgram(int code) {
  Host().EndProgram(code);
  std::abort();  // not reached: the platform's EndProgram does not return
}

void AddExitProcedure(std::function<void()> proc) {
  Host().Program().AddExitProcedure(std::move(proc));
}

int RandomBelow(int n) { return n <= 0 ? 0 : Host().Random().Below(n); }

void SeedRandom() { Host().Random().Seed(); }

void SeedRandom(uint32_t seed) { Host().Random().SeedWith(seed); }

}  // namespace paxmere
