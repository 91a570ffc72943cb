/*
 * Runs a Node script once against the built web page and turns its output into figures. The
 * figures start out as skipped entries, so each early return can hand back the whole set with one
 * reason. The script's lines of key, tab and value are gathered in a map, then matched to the
 * table by key. A single missing key skips the whole set.
 */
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

struct WebFigure {
  const char* key;  // as web_latency.mjs prints it
  const char* name;
  Goal goal;
};

// The page's own share is the trainer's to keep small; the browser's is
// the browser's, reported beside it.
const WebFigure kFigures[] = {
    {"mean", "web key-down to sound at the output, mean", {}},
    {"p99", "web key-down to sound at the output, p99", {}},
    {"max", "web key-down to sound at the output, max", {}},
    {"page_mean", "web key-down to sound, the page's share, mean", Below(5)},
    {"page_max", "web key-down to sound, the page's share, max", Below(8)},
    {"browser", "web key-down to sound, the browser's share", {}},
    {"output", "web output latency the browser reports", {}},
};

}  // namespace

std::vector<Figure> MeasureWebLatency(const BenchOptions& options) {
  std::vector<Figure> figures;
  for (const WebFigure& figure : kFigures)
    figures.push_back(Skipped(figure.name, "ms", figure.goal, ""));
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
  // With 60 seconds the division gives 171 presses; 5 seconds give 14, raised to 30, and 120 give
  // 342, cut to 300.
  ProgramResult run = RunProgram({node, SourceDir() + "/bench/web_latency.mjs",
                                  site, std::to_string(presses)},
                                 SourceDir(), kRunLimitMs);
  if (!run.started || run.exitCode != 0) {
    // Keeps the first line of the error output; without a newline, substr takes it whole.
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
    // A line with no tab or no number after it is dropped, and a repeated key keeps its last
    // value.
    if (std::getline(fields, key, '\t') && fields >> value) {
      values[key] = value;
    }
  }
  for (size_t i = 0; i < std::size(kFigures); ++i) {
    const WebFigure& figure = kFigures[i];
    // Must come before the operator[] below, which would insert 0 for a missing key and report it
    // as measured.
    if (values.count(figure.key) == 0) {
      return SkippedAll(figures, "the page's measure gave no " +
                                     std::string(figure.key));
    }
    figures[i] = Measured(figure.name, values[figure.key], "ms", figure.goal);
  }
  return figures;
}

}  // namespace paxmere
