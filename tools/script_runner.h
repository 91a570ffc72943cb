// Plays a parsed paxmere-sim script against a program on the simulated
// platform: the program runs in virtual time, and at every tick boundary
// the simulated operator carries on with the script, working the paddle and
// checking the screen. paxmere-sim's main runs the trainer with it; its
// tests run small programs of their own.

#ifndef PAXMERE_TOOLS_SCRIPT_RUNNER_H_
#define PAXMERE_TOOLS_SCRIPT_RUNNER_H_

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_store.h"
#include "tools/sim_script.h"

namespace paxmere {

// Runs program, which ends through EndProgram, on a fresh simulated
// platform with args as its command line and files as its current
// directory while the operator follows script. The script's output and the
// program's console lines go to out, its error lines to err, as they come.
// When the script is over while the program still runs, the program is
// stopped where it stands, as by a power
// cut: its exit procedures do not run. Returns 0 when every line held, or 1
// with "line N: what failed" written to err (the run stops at that line).
int RunScript(const Script& script, const std::vector<std::string>& args,
              const std::function<void()>& program, FileStore& files,
              std::ostream& out, std::ostream& err);

}  // namespace paxmere

#endif  // PAXMERE_TOOLS_SCRIPT_RUNNER_H_
