// What every platform keeps alike for the program it runs: the positional
// arguments it was started with, and the procedures it leaves to run when
// it ends. Each platform holds one and hands it out (Platform::Program);
// its EndProgram runs the exit procedures before it ends the program in
// its own way.

#ifndef PAXMERE_PLATFORM_PROGRAM_SERVICES_H_
#define PAXMERE_PLATFORM_PROGRAM_SERVICES_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/exit_procedures.h"

namespace paxmere {

class ProgramServices {
 public:
  explicit ProgramServices(std::vector<std::string> args = {})
      : args_(std::move(args)) {}

  // The n-th positional command-line argument (1-based); empty if absent.
  std::string CommandArg(int n) const;
  void SetArgs(std::vector<std::string> args) { args_ = std::move(args); }

  // Puts proc in front of the exit procedures installed before it: at
  // every program end, they run newest first, each exactly once.
  void AddExitProcedure(std::function<void()> proc) {
    exitProcs_.Add(std::move(proc));
  }
  // For the platform's EndProgram.
  void RunExitProcedures() { exitProcs_.RunAll(); }

 private:
  std::vector<std::string> args_;
  ExitProcedures exitProcs_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_PROGRAM_SERVICES_H_
