// The trainer program itself, the same on every platform: start-up, main
// menu and exit. The Linux entry point and the simulation driver set up
// their platform with Host() and call PaxmereMain, which always ends
// through EndProgram.

#ifndef PAXMERE_APP_PAXMERE_H_
#define PAXMERE_APP_PAXMERE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace paxmere {

struct Trainer;

// What the entry point's own options ask of the trainer, beyond its
// command line of configuration name and port.
struct TrainerOptions {
  // --seed=N: every Skill Drill run starts its random numbers from it.
  std::optional<uint32_t> drillSeed;
  // --extended (true) or --classic (false): the extended switch for this
  // run, saved with the settings; none keeps the one the file holds.
  std::optional<bool> extended;
  // --net=URL: the server "On the air" joins in this run; empty for the
  // setting's.
  std::string netServer;
  // --net-token=FILE: where the server's token is read from; empty for
  // none.
  std::string netTokenFile;
  // --net-ca=FILE: the certificate authorities a tls:// server is
  // verified against besides the system's; empty for the system's alone.
  std::string netCaFile;
  // Told whether the trainer is the extended one once the settings are
  // read (the browser's page shows it); may be empty.
  std::function<void(bool extended)> extendedChosen;
};

// Runs the trainer on a state of its own.
[[noreturn]] void PaxmereMain(const TrainerOptions& options = {});
// The same on trainer, a fresh one of the caller's, for a test that looks
// at the state while the trainer runs and after it ends.
[[noreturn]] void PaxmereMain(Trainer& trainer,
                              const TrainerOptions& options = {});

}  // namespace paxmere

#endif  // PAXMERE_APP_PAXMERE_H_
