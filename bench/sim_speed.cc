#include "bench/sim_speed.h"

#include <sstream>
#include <string>

#include "bench/child_process.h"
#include "bench/stats.h"
#include "keyer/event_queue.h"

namespace paxmere {

namespace {

constexpr int kRuns = 5;

// The tick of the last line the script's closing `tones` printed.
bool LastTick(const std::string& output, double* tick) {
  std::istringstream lines(output);
  std::string line;
  bool found = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    double t;
    std::string what;
    if (words >> t >> what) {
      *tick = t;
      found = true;
    }
  }
  return found;
}

}  // namespace

std::vector<Figure> MeasureSimSpeed(const BenchOptions&) {
  const char* name = "simulation speed (3-minute Skill Drill)";
  const Goal goal = AtLeast(1000);
  std::string data = SourceDir() + "/bench/drill_speed/";
  std::vector<double> speeds;
  for (int run = 0; run < kRuns; ++run) {
    std::string dir = MakeScratchDir();
    if (dir.empty() || !CopyFile(data + "TRAIN.CFG", dir + "/TRAIN.CFG") ||
        !CopyFile(data + "ONE.QSO", dir + "/ONE.QSO")) {
      return {Skipped(name, "x", goal, "no scratch directory")};
    }
    Finished sim = RunToEnd(
        {BuildDir() + "/paxmere-sim", data + "drill.pxs", "TRAIN"}, dir);
    RemoveDir(dir);
    double tick = 0;
    if (!sim.started || sim.exitCode != 0 || !LastTick(sim.output, &tick)) {
      return {Skipped(name, "x", goal,
                      "the drill script did not run through (exit " +
                          std::to_string(sim.exitCode) + ")")};
    }
    speeds.push_back(tick * kTickMicroseconds / 1e6 / sim.seconds);
  }
  return {Measured(name, Percentile(speeds, 50), "x", goal)};
}

}  // namespace paxmere
