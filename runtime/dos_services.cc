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

namespace {

// The stream of the innermost RandomStreamScope; the foreground alone
// draws random numbers.
RandomNumbers* stream = nullptr;

}  // namespace

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return stream ? stream->Below(n) : Host().Random().Below(n);
}

RandomStreamScope::RandomStreamScope(RandomNumbers* next) : previous_(stream) {
  if (next) stream = next;
}

RandomStreamScope::~RandomStreamScope() { stream = previous_; }

void SeedRandom() { Host().Random().Seed(); }

void SeedRandom(uint32_t seed) { Host().Random().SeedWith(seed); }

}  // namespace paxmere
