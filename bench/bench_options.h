// The command line of paxmere-bench, and what each measurement may ask of
// it: how long to run, and which measurements.

#ifndef PAXMERE_BENCH_BENCH_OPTIONS_H_
#define PAXMERE_BENCH_BENCH_OPTIONS_H_

#include <string>
#include <vector>

namespace paxmere {

struct BenchOptions {
  std::string json;               // where to write the figures; none if empty
  double seconds = 30;            // length of each timed run
  std::vector<std::string> only;  // measurement names; all if empty

  bool Wants(const std::string& name) const;
};

// False with a reason on an unknown or malformed option.
bool ParseBenchOptions(int argc, char** argv, BenchOptions* options,
                       std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_BENCH_OPTIONS_H_
