/*
 * Runs the built simulator on a drill script several times, each in a fresh scratch directory, and
 * reports the median ratio of simulated to real time. Simulated time comes from the last tick the
 * program printed, real time from how long the run took. A failed copy or run ends everything with
 * one skipped figure, dropping speeds already gathered.
 */
#include "bench/sim_speed.h"

#include <sstream>
#include <string>

#include "bench/stats.h"
#include "files/scratch_dir_testutil.h"
#include "keyer/event_queue.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {

namespace {

constexpr int kRuns = 5;
// Far longer than a run takes even on a slow machine.
constexpr int kRunLimitMs = 600000;

// The tick of the last line the script's closing `tones` printed.
bool LastTick(const std::string& output, double* tick) {
  std::istringstream lines(output);
  std::string line;
  bool found = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    double t;
    std::string what;
    // Lines that do not start with a number and a further word are passed over.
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
    ScratchDir dir;
    if (!dir.CopyIn(data + "TRAIN.CFG") || !dir.CopyIn(data + "ONE.QSO")) {
      return {Skipped(name, "x", goal, "no scratch directory")};
    }
    ProgramResult sim =
        RunProgram({BuiltProgram("paxmere-sim"), data + "drill.pxs", "TRAIN"},
                   dir.path(), kRunLimitMs);
    double tick = 0;
    if (!sim.started || sim.exitCode != 0 || !LastTick(sim.out, &tick)) {
      return {Skipped(name, "x", goal,
                      "the drill script did not run through (exit " +
                          std::to_string(sim.exitCode) + ")")};
    }
    // For example, 180 simulated seconds run in 0.1 real seconds give 1800.
    speeds.push_back(tick * kTickMicroseconds / 1e6 / sim.seconds);
  }
  return {Measured(name, Percentile(speeds, 50), "x", goal)};
}

}  // namespace paxmere
