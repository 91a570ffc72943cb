// The program services all the trainer's modules share: the command line,
// the program's end through the exit procedures, and random numbers.

#ifndef PAXMERE_RUNTIME_DOS_SERVICES_H_
#define PAXMERE_RUNTIME_DOS_SERVICES_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/short_string.h"
#include "platform/random_numbers.h"

namespace paxmere {

// The n-th command-line argument; empty when absent.
ShortString CommandArg(int n);
// Ends the program with code; the exit procedures run first.
[[noreturn]] void EndProgram(int code);
// Installs proc in front of the exit procedures installed before it.
void AddExitProcedure(std::function<void()> proc);

// 0 <= r < n; 0 when n is 0.
int RandomBelow(int n);
void SeedRandom();
// Seeds with seed: the numbers that follow are the same for the same seed.
void SeedRandom(uint32_t seed);

// While one stands, RandomBelow draws from stream rather than from the
// platform's generator, which it leaves where it was; a null stream
// changes nothing. The Skill Drill gives the draws of a seeded run
// streams of their own this way. Each restores the one before it.
class RandomStreamScope {
 public:
  explicit RandomStreamScope(RandomNumbers* stream);
  ~RandomStreamScope();
  RandomStreamScope(const RandomStreamScope&) = delete;
  RandomStreamScope& operator=(const RandomStreamScope&) = delete;

 private:
  RandomNumbers* previous_;
};

}  // namespace paxmere

#endif  // PAXMERE_RUNTIME_DOS_SERVICES_H_
