// The program services all the trainer's modules share: the command line,
// the program's end through the exit procedures, and random numbers.

#ifndef PAXMERE_RUNTIME_DOS_SERVICES_H_
#define PAXMERE_RUNTIME_DOS_SERVICES_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/short_string.h"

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

}  // namespace paxmere

#endif  // PAXMERE_RUNTIME_DOS_SERVICES_H_
