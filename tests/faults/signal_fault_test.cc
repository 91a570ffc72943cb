// The program ended in the middle of saving its configuration: at each
// point of the save, by a fault point at the file seam, and once by a real
// termination signal to the running trainer. Whatever the moment, the
// configuration is either the old file or the whole new one, the next
// start leaves nothing of the cut save beside it, and the terminal is
// given back. The same for paxmere --render ended by a signal in the
// middle of its audio file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings/settings.h"
#include "files/posix_write.h"
#include "files/scratch_dir_testutil.h"
#include "files/temp_names.h"
#include "platform/linux/linux_platform.h"
#include "tests/harness/program_run_testutil.h"
#include "tests/harness/trainer_session_testutil.h"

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

// The value lines of a configuration file, without its three headers.
std::string Values(const std::string& file) {
  size_t at = 0;
  for (int i = 0; i < 3 && at != std::string::npos; ++i) {
    at = file.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : file.substr(at);
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

WritePoint endAt;

// The end at a fault point: as abrupt as a kill or a second termination
// signal, nothing of the program runs after it.
void EndHere(WritePoint point) {
  if (point == endAt) raise(SIGKILL);
}

// A child on the real platform, working in dir, that runs then ends; its
// wait status.
int InChild(const fs::path& dir, const std::function<int(Platform&)>& run) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(2);
    LinuxConfig config;
    config.keyboardPaddle = true;
    config.audio = false;
    LinuxPlatform platform(config);
    SetHost(&platform);
    _exit(run(platform));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Saves settings with colours on, ending at the point given.
int SaveInChild(const fs::path& dir, std::optional<WritePoint> end) {
  return InChild(dir, [end](Platform&) {
    Settings settings;
    settings.useColours = true;
    if (end) {
      endAt = *end;
      SetWritePointHook(&EndHere);
    }
    return SaveSettings(settings, "TRAIN.CFG") ? 0 : 1;
  });
}

// What the trainer's next start does before it reads its settings.
int CleanUpInChild(const fs::path& dir) {
  return InChild(dir, [](Platform& platform) {
    platform.Files().RemoveLeftovers("TRAIN.CFG");
    return 0;
  });
}

bool Saved(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(SignalFaultTest, AnEndAtEachPointOfTheSaveLeavesAWholeConfiguration) {
  const std::string old = Configuration(false);
  ScratchDir scratch;
  const std::string& dir = scratch.path();
  std::ofstream(dir + "/TRAIN.CFG", std::ios::binary) << old;
  ASSERT_TRUE(Saved(SaveInChild(dir, std::nullopt)));
  const std::string saved = FileText(dir + "/TRAIN.CFG");
  ASSERT_NE(saved, old);

  const struct {
    WritePoint point;
    const char* name;
    bool replaced;  // the new file stands in the old one's place
  } cases[] = {
      {WritePoint::kBeforeWrite, "before write", false},
      {WritePoint::kAfterWrite, "after write", false},
      {WritePoint::kBeforeRename, "before rename", false},
      {WritePoint::kAfterRename, "after rename", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir + "/TRAIN.CFG", std::ios::binary) << old;
    int status = SaveInChild(dir, c.point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the save did not reach the point: " << status;
    EXPECT_EQ(FileText(dir + "/TRAIN.CFG"), c.replaced ? saved : old);
    // Until the rename the new file lies beside the old one, until the
    // next start takes it away.
    EXPECT_EQ(Entries(dir).size(), c.replaced ? 1u : 2u);
    ASSERT_TRUE(Saved(CleanUpInChild(dir)));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"TRAIN.CFG"});
    EXPECT_EQ(FileText(dir + "/TRAIN.CFG"), c.replaced ? saved : old);
    ASSERT_TRUE(Saved(SaveInChild(dir, std::nullopt)));
    EXPECT_EQ(FileText(dir + "/TRAIN.CFG"), saved);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"TRAIN.CFG"});
  }
}

// The real signals, to the real trainer as it leaves and saves.
TEST(SignalFaultTest, ATerminationSignalAsTheTrainerLeavesKeepsItWhole) {
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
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
    // leaves and saves, with the signal on its way at once.
    trainer.Type("5");
    trainer.Type("7", 0);
    int code = trainer.Terminate(signal);
    EXPECT_TRUE(code == 0 || code == 128 + signal) << "exit code " << code;

    std::string now = FileText(dir + "/TRAIN.CFG");
    if (now != old) {
      EXPECT_EQ(Values(now), Values(Configuration(true)));
    }
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"TRAIN.CFG"});
    std::string out = trainer.output();
    size_t entered = out.rfind("\x1b[?1049h");
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos)
        << "the terminal was not given back";
  }
}

// The size of the temporary file in dir, once there is one; -1 before.
int64_t TempSize(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (IsTempName(entry.path().filename().string())) {
      std::error_code gone;
      uintmax_t size = fs::file_size(entry.path(), gone);
      return gone ? -1 : static_cast<int64_t>(size);
    }
  }
  return -1;
}

// paxmere --render into good.wav in dir, started as from a shell: the
// signals at their defaults, nothing to read, nothing shown.
pid_t StartRender(const fs::path& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::string paxmere = BuiltProgram("paxmere");
    execl(paxmere.c_str(), paxmere.c_str(), "--render=TEXT.TXT",
          "--out=good.wav", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// A render of some hundred megabytes, ended by a signal once its audio
// file is well under way: INT, TERM and HUP take the temporary file with
// them, KILL leaves it to the trainer's next start. The audio file of the
// render before stands, byte for byte, whatever the signal.
TEST(SignalFaultTest, ASignalInTheMiddleOfARenderLeavesTheOldAudioFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir scratch;
    const fs::path dir = scratch.path();
    std::ofstream(dir / "TEXT.TXT", std::ios::binary) << "PARIS\r\n";
    ProgramResult before = RunProgram(
        {BuiltProgram("paxmere"), "--render=TEXT.TXT", "--out=good.wav"}, dir,
        30000);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const std::string old = FileText(dir / "good.wav");
    ASSERT_FALSE(old.empty());
    std::ofstream text(dir / "TEXT.TXT", std::ios::binary);
    for (int i = 0; i < 100; ++i) {
      text << "CQ CQ DE W1AW W1AW K THE QUICK BROWN FOX JUMPS OVER THE LAZY "
              "DOG 0123456789\r\n";
    }
    text.close();

    pid_t pid = StartRender(dir);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TempSize(dir) < (1 << 20) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(TempSize(dir), 1 << 20) << "the render never got under way";
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

    EXPECT_EQ(FileText(dir / "good.wav"), old);
    std::vector<std::string> names = Entries(dir);
    std::sort(names.begin(), names.end());
    if (signal == SIGKILL) {
      EXPECT_GE(TempSize(dir), 1 << 20);
      ASSERT_TRUE(Saved(CleanUpInChild(dir)));
      names = Entries(dir);
      std::sort(names.begin(), names.end());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TEXT.TXT", "good.wav"}));
  }
}

}  // namespace
}  // namespace paxmere
