// Saving the configuration where the machine will not let it be saved: a
// full disk (a file size limit makes every write past a few bytes fail)
// and a directory the user may not write in. Either way the save reports
// its failure and the old file stands byte for byte, with nothing left
// beside it. Each case runs in a child process of its own, which takes
// the limit or the user's identity with it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

namespace fs = std::filesystem;

const char kOldFile[] = "h1\r\nh2\r\nh3\r\n130\r\n700\r\n3000\r\n1000\r\n";

// Runs restrict, then a save of changed settings, in a child working in
// dir; the child's exit code says whether the save reported success.
bool SaveInChild(const fs::path& dir, const std::function<void()>& restrict) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(2);
    restrict();
    DirectoryFiles here;
    SimMachine machine;
    machine.sim().UseFiles(&here);
    Settings settings;
    settings.keyerSpeed = 200;
    _exit(SaveSettings(settings, "TRAIN.CFG") ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

class SaveFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "TRAIN.CFG", std::ios::binary) << kOldFile;
  }
  // The directory may have been made read-only; its owner may empty it.
  void TearDown() override { fs::permissions(dir_, fs::perms::owner_all); }
  void ExpectOldFileAlone() {
    EXPECT_EQ(FileText(dir_ / "TRAIN.CFG"), kOldFile);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      ++entries;
      EXPECT_EQ(entry.path().filename(), "TRAIN.CFG");
    }
    EXPECT_EQ(entries, 1);
  }
  ScratchDir scratch_;
  fs::path dir_ = scratch_.path();
};

TEST_F(SaveFaultTest, AFullDiskLeavesTheOldConfiguration) {
  EXPECT_FALSE(SaveInChild(dir_, [] {
    // What the kernel does to a write past the limit is what a full disk
    // does: the write fails (and the signal it also sends is ignored).
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
  }));
  ExpectOldFileAlone();
}

TEST_F(SaveFaultTest, AReadOnlyDirectoryLeavesTheOldConfiguration) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec |
                            fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  EXPECT_FALSE(SaveInChild(dir_, [] {
    // Root may write anywhere: the child becomes an ordinary user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(2);
    }
  }));
  ExpectOldFileAlone();
}

}  // namespace
}  // namespace paxmere
