#include "bench/web_latency.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "tests/harness/program_run_testutil.h"

namespace paxmere {

namespace {

constexpr int kPresses = 300;
// Each press takes about 0.35 s; far more than a run takes.
constexpr int kRunLimitMs = 600000;

const char* const kNames[] = {
    "web key-down to sound at the output, mean",
    "web key-down to sound at the output, p99",
    "web key-down to sound at the output, max",
    "web output latency the browser adds",
};

}  // namespace

std::vector<Figure> MeasureWebLatency(const BenchOptions& options) {
  std::vector<Figure> figures;
  for (const char* name : kNames)
    figures.push_back(Skipped(name, "ms", {}, ""));
  std::string site = SourceDir() + "/build-web/site";
  const std::string node = "/usr/bin/node";
  if (access(node.c_str(), X_OK) != 0) {
    return SkippedAll(figures, "no Node (Debian's nodejs) to drive Chromium");
  }
  if (access((site + "/index.html").c_str(), R_OK) != 0) {
    return SkippedAll(figures,
                      "no web build in build-web/ (scripts/bench makes one "
                      "where Emscripten, Node and Chromium are installed)");
  }
  // As many presses as fit the timed run's length, 30 at the least.
  int presses =
      std::clamp(static_cast<int>(options.seconds / 0.35), 30, kPresses);
  ProgramResult run = RunProgram({node, SourceDir() + "/bench/web_latency.mjs",
                                  site, std::to_string(presses)},
                                 SourceDir(), kRunLimitMs);
  if (!run.started || run.exitCode != 0) {
    std::string why = run.err.substr(0, run.err.find('\n'));
    return SkippedAll(figures, "the page could not be measured" +
                                   (why.empty() ? "" : ": " + why));
  }
  std::map<std::string, double> values;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string key;
    double value;
    if (std::getline(fields, key, '\t') && fields >> value) {
      values[key] = value;
    }
  }
  const char* const keys[] = {"mean", "p99", "max", "output"};
  for (size_t i = 0; i < std::size(keys); ++i) {
    if (values.count(keys[i]) == 0) {
      return SkippedAll(figures,
                        "the page's measure gave no " + std::string(keys[i]));
    }
    figures[i] = Measured(kNames[i], values[keys[i]], "ms");
  }
  return figures;
}

}  // namespace paxmere
