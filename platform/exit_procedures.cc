/*
 * Takes each procedure off the list before calling it, so a nested call finds only the rest.
 */
#include "platform/exit_procedures.h"

namespace paxmere {

void ExitProcedures::RunAll() {
  while (!procs_.empty()) {
    std::function<void()> proc = std::move(procs_.back());
    procs_.pop_back();
    proc();
  }
}

}  // namespace paxmere
