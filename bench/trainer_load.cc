#include "bench/trainer_load.h"

#include <fstream>
#include <string>

#include "platform/linux/program_run_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/trainer_session_testutil.h"
#include "platform/scratch_dir_testutil.h"

namespace paxmere {

namespace {

constexpr int64_t kMs = 1000000;

// Defaults but for the reading file, RAGCHEW, and long enough runs.
const char* const kConfiguration[] = {
    "h1",  "h2",      "h3", "120",  "800",  "3000",    "1000", "150",
    "800", "RAGCHEW", "10", "3000", "1000", "50",      "100",  "250",
    "200", "1000",    "10", "30",   "10",   "30",      "30",   "60",
    "30",  "10",      "0",  "0",    "1",    "PAXMERE", "0",    "0",
};

// Puts the trainer's files into dir; false with the reason if it cannot.
bool PrepareDir(const ScratchDir& dir, std::string* whyNot) {
  std::ofstream cfg(dir.path() + "/BENCH.CFG", std::ios::binary);
  for (const char* line : kConfiguration) cfg << line << "\r\n";
  cfg.close();
  std::string data = SourceDir() + "/data/";
  if (!cfg || !dir.CopyIn(data + "RAGCHEW.TXT") ||
      !dir.CopyIn(data + "PAXMERE.QSO")) {
    *whyNot = "no scratch directory with the trainer's files";
    return false;
  }
  return true;
}

// Starts the trainer and keys past its title box into the main menu.
bool StartInMainMenu(TrainerSession* trainer, const std::string& dir,
                     std::string* whyNot) {
  if (!trainer->Start({"--audio=none", "--paddle=keyboard", "BENCH"}, dir,
                      whyNot)) {
    return false;
  }
  if (!trainer->AwaitQuiet(1000, 10000)) {
    *whyNot = "the trainer did not settle on its title box";
    return false;
  }
  trainer->Type("E");
  if (!trainer->AwaitShown("Main menu", 5000) ||
      !trainer->AwaitQuiet(1000, 5000)) {
    *whyNot = "the trainer did not show its main menu";
    return false;
  }
  return true;
}

// CPU share of one core, in percent, and terminal bytes per second, over
// seconds; typing typed every typeEveryMs meanwhile, if any.
struct Load {
  double cpuPercent;
  double bytesPerSecond;
};

Load Measure(TrainerSession* trainer, double seconds,
             const std::string& typed = "", int typeEveryMs = 0) {
  int64_t start = MonotonicNs();
  int64_t cpu = trainer->CpuNs();
  uint64_t bytes = trainer->bytes();
  int64_t end = start + static_cast<int64_t>(seconds * 1e9);
  while (MonotonicNs() < end) {
    if (!typed.empty()) trainer->Type(typed, 0);
    int64_t step = typed.empty() ? end : MonotonicNs() + typeEveryMs * kMs;
    SleepUntilNs(std::min(end, step));
  }
  double wall = static_cast<double>(MonotonicNs() - start);
  return {100.0 * (trainer->CpuNs() - cpu) / wall,
          (trainer->bytes() - bytes) / (wall / 1e9)};
}

std::vector<Figure> Figures() {
  return {
      Figure{"CPU idle in the main menu", 0, "%", Below(1), ""},
      Figure{"CPU during a Skill Drill run", 0, "%", Below(3), ""},
      Figure{"CPU during reading practice", 0, "%", Below(3), ""},
      Figure{"terminal output while idle", 0, "B/s", AtMost(0), ""},
      Figure{"terminal output for one highlight move", 0, "B", Below(200), ""},
  };
}

}  // namespace

std::vector<Figure> MeasureTrainerLoad(const BenchOptions& options) {
  std::string whyNot;
  ScratchDir scratch;
  if (!PrepareDir(scratch, &whyNot)) return SkippedAll(Figures(), whyNot);
  const std::string& dir = scratch.path();
  std::vector<Figure> figures = Figures();
  {
    TrainerSession trainer;
    if (!StartInMainMenu(&trainer, dir, &whyNot)) {
      return SkippedAll(Figures(), whyNot);
    }
    Load idle = Measure(&trainer, options.seconds);
    figures[0].value = idle.cpuPercent;
    figures[3].value = idle.bytesPerSecond;
    uint64_t before = trainer.bytes();
    trainer.Type("E", 0);
    if (trainer.AwaitOutput(before, 3000) && trainer.AwaitQuiet(700, 5000)) {
      figures[4].value = static_cast<double>(trainer.bytes() - before);
    } else {
      figures[4].skipped = "the highlight did not move";
    }
    // Item 1, then Begin; a hasty operator answers E every few seconds.
    trainer.Type("11");
    if (trainer.AwaitShown("Remaining time", 5000)) {
      figures[1].value =
          Measure(&trainer, options.seconds, "E", 3000).cpuPercent;
    } else {
      figures[1].skipped = "the Skill Drill did not start";
    }
  }
  {
    TrainerSession trainer;
    if (!StartInMainMenu(&trainer, dir, &whyNot)) {
      figures[2] = SkippedAll({figures[2]}, whyNot)[0];
    } else {
      trainer.Type("31");  // reading practice, Begin
      if (trainer.AwaitShown("Characters keyed", 5000)) {
        figures[2].value = Measure(&trainer, options.seconds).cpuPercent;
      } else {
        figures[2].skipped = "the reading practice did not start";
      }
    }
  }
  return figures;
}

}  // namespace paxmere
