// The trainer program itself, the same on every platform: start-up, main
// menu and exit. The Linux entry point and the simulation driver set up
// their platform with Host() and call PaxmereMain, which always ends
// through EndProgram.

#ifndef PAXMERE_APP_PAXMERE_H_
#define PAXMERE_APP_PAXMERE_H_

#include <cstdint>
#include <optional>

namespace paxmere {

// What the entry point's own options ask of the trainer, beyond its
// command line of configuration name and port.
struct TrainerOptions {
  // --seed=N: every Skill Drill run starts its random numbers from it.
  std::optional<uint32_t> drillSeed;
};

[[noreturn]] void PaxmereMain(const TrainerOptions& options = {});

}  // namespace paxmere

#endif  // PAXMERE_APP_PAXMERE_H_
