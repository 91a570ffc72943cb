// SIGTERM and SIGHUP sent to the real trainer at moments around its exit,
// the save of the configuration included: whatever the moment, the
// configuration is either the old file or the whole new one, nothing is
// left beside it, and the terminal is given back (the alternate screen
// left after it was last entered).

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/linux/realtime.h"
#include "platform/linux/trainer_session_testutil.h"
#include "platform/scratch_dir_testutil.h"

namespace paxmere {
namespace {

namespace fs = std::filesystem;

std::string Configuration(bool colours) {
  const char* lines[] = {"h1",
                         "h2",
                         "h3",
                         "120",
                         "800",
                         "3000",
                         "1000",
                         "150",
                         "800",
                         "",
                         "1",
                         "3000",
                         "1000",
                         "50",
                         "100",
                         "250",
                         "200",
                         "1000",
                         "3",
                         "30",
                         "10",
                         "30",
                         "30",
                         "60",
                         "30",
                         "10",
                         "0",
                         "0",
                         "1",
                         "PAXMERE",
                         colours ? "1" : "0",
                         "0"};
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value lines of a configuration file, without its three headers.
std::string Values(const std::string& file) {
  size_t at = 0;
  for (int i = 0; i < 3 && at != std::string::npos; ++i) {
    at = file.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : file.substr(at);
}

TEST(SignalFaultTest, ASignalAtAnyMomentLeavesTheConfigurationWhole) {
  std::mt19937 rng(143);
  int oldFiles = 0, newFiles = 0;
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ScratchDir scratch;
    const std::string& dir = scratch.path();
    std::string old = Configuration(false);
    std::ofstream(dir + "/TRAIN.CFG", std::ios::binary) << old;
    TrainerSession trainer;
    std::string whyNot;
    ASSERT_TRUE(trainer.Start({"--audio=none", "TRAIN"}, dir, &whyNot))
        << whyNot;
    ASSERT_TRUE(trainer.AwaitShown("Key anything", 10000));
    trainer.Type("E", 0);
    ASSERT_TRUE(trainer.AwaitShown("Main menu", 5000));
    // Colours on, so that the file written at the end differs; then 7
    // leaves and saves, and the signal comes before, during or after.
    trainer.Type("5");
    trainer.Type("7", 0);
    SleepUntilNs(MonotonicNs() + (rng() % 900) * 1000000ll);
    int signal = run % 2 == 0 ? SIGTERM : SIGHUP;
    int code = trainer.Terminate(signal);
    EXPECT_TRUE(code == 0 || code == 128 + signal) << "exit code " << code;

    std::string now = FileText(dir + "/TRAIN.CFG");
    if (now == old) {
      ++oldFiles;
    } else {
      ++newFiles;
      EXPECT_EQ(Values(now), Values(Configuration(true)));
    }
    EXPECT_FALSE(fs::exists(dir + "/TRAIN.CFG.new"));
    std::string out = trainer.output();
    size_t entered = out.rfind("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos)
        << "the terminal was not given back";
  }
  std::cout << "signals: " << oldFiles << " old configurations, " << newFiles
            << " new ones\n";
}

}  // namespace
}  // namespace paxmere
