// The procedures a program leaves to run when it ends, kept by every
// platform's ProgramServices and run from its EndProgram.

#ifndef PAXMERE_PLATFORM_EXIT_PROCEDURES_H_
#define PAXMERE_PLATFORM_EXIT_PROCEDURES_H_

#include <functional>
#include <utility>
#include <vector>

namespace paxmere {

class ExitProcedures {
 public:
  void Add(std::function<void()> proc) { procs_.push_back(std::move(proc)); }

  // Each procedure runs once, newest first, even if one ends the program
  // again from inside.
  void RunAll();

 private:
  std::vector<std::function<void()>> procs_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_EXIT_PROCEDURES_H_
