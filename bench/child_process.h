// Starting the trainer's programs from the benchmarks: a program run to
// its end with its output captured, and where the bench finds the
// programs and their data.

#ifndef PAXMERE_BENCH_CHILD_PROCESS_H_
#define PAXMERE_BENCH_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace paxmere {

// The build directory (paxmere, paxmere-sim) and the source tree.
std::string BuildDir();
std::string SourceDir();

// A fresh, empty directory under the system's temporary directory.
std::string MakeScratchDir();
bool CopyFile(const std::string& from, const std::string& to);
void RemoveDir(const std::string& dir);

struct Finished {
  bool started = false;
  int exitCode = -1;   // -1 when killed by a signal
  std::string output;  // standard output
  double seconds = 0;  // wall-clock time from start to end
};

// Runs argv[0] with its arguments in directory dir until it ends.
Finished RunToEnd(const std::vector<std::string>& argv, const std::string& dir);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_CHILD_PROCESS_H_
