/*
 * Checks the choice of training directory from the environment alone, then the move into it on
 * real files in a scratch directory with XDG_DATA_HOME pointed there. The tests change state of
 * the whole process, the environment and the working directory, so the starting path is taken as
 * absolute before the first move, and XDG_DATA_HOME is unset again by the end of each.
 */
#include "platform/linux/installed_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The training directory of a user: XDG_DATA_HOME's where it is absolute,
// HOME's otherwise.
TEST(InstalledFilesTest, TheTrainingDirectory) {
  const char* home = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; home itself is afterwards only
  // compared with null.
  const std::string savedHome = home != nullptr ? home : "";
  setenv("HOME", "/home/op", 1);
  setenv("XDG_DATA_HOME", "/data/op", 1);
  EXPECT_EQ(TrainingDir(), "/data/op/paxmere");
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(TrainingDir(), "/home/op/.local/share/paxmere");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(TrainingDir(), "/home/op/.local/share/paxmere");
  unsetenv("HOME");
  EXPECT_EQ(TrainingDir(), "");
  if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

// A first run moves to the training directory and copies the samples in;
// later runs copy only a sample never copied before, so a user's change
// or deletion stands. With NAME.CFG here, or not installed, it stays.
TEST(InstalledFilesTest, TheSamplesArriveOnce) {
  InScratchDir here;
  const std::string start = std::filesystem::current_path();
  std::filesystem::create_directories("share/paxmere/web");
  Write("share/paxmere/LIGHTHSE.TXT", "sample\n");
  Write("share/paxmere/PAXMERE.QSO", "DL1ABC\n");
  Write("share/paxmere/web/index.html", "<html>\n");
  const std::string data = start + "/share/paxmere";
  setenv("XDG_DATA_HOME", (start + "/xdg").c_str(), 1);
  const std::string train = start + "/xdg/paxmere";
  std::string entered, error;

  ASSERT_TRUE(EnterTrainingDir("", "TRAIN", &entered, &error));
  EXPECT_EQ(entered, "") << "a program of the build directory stays";
  // Empty is enough, as only the file's presence is checked; the later call asks for OTHER, which
  // has no such file, and so moves.
  Write("TRAIN.CFG", "");
  ASSERT_TRUE(EnterTrainingDir(data, "TRAIN", &entered, &error));
  EXPECT_EQ(entered, "") << "its settings are here";
  EXPECT_EQ(std::filesystem::current_path(), start);

  ASSERT_TRUE(EnterTrainingDir(data, "OTHER", &entered, &error)) << error;
  EXPECT_EQ(entered, train);
  EXPECT_EQ(std::filesystem::current_path(), train);
  EXPECT_EQ(FileText("LIGHTHSE.TXT"), "sample\n");
  EXPECT_EQ(FileText("PAXMERE.QSO"), "DL1ABC\n");
  EXPECT_FALSE(std::filesystem::exists("web")) << "the site is no sample";

  // The working directory is now the training directory, so bare names are the user's copies and
  // those under data the installed samples.
  Write("LIGHTHSE.TXT", "my own\n");
  std::filesystem::remove("PAXMERE.QSO");
  Write(data + "/RAGCHEW.TXT", "added later\n");
  Write(train + "/DEUTSCH.TXT", "the user's\n");
  Write(data + "/DEUTSCH.TXT", "a sample of that name\n");
  std::filesystem::current_path(start);
  // Only RAGCHEW.TXT is neither listed nor present, so it alone is copied: LIGHTHSE.TXT and
  // PAXMERE.QSO are listed from the first run, and DEUTSCH.TXT is unlisted but already there.
  ASSERT_TRUE(EnterTrainingDir(data, "OTHER", &entered, &error)) << error;
  EXPECT_EQ(FileText("LIGHTHSE.TXT"), "my own\n");
  EXPECT_FALSE(std::filesystem::exists("PAXMERE.QSO"));
  EXPECT_EQ(FileText("RAGCHEW.TXT"), "added later\n");
  EXPECT_EQ(FileText("DEUTSCH.TXT"), "the user's\n");
  unsetenv("XDG_DATA_HOME");
}

// Where the training directory cannot be made, the reason says which.
TEST(InstalledFilesTest, ATrainingDirectoryThatCannotBeMade) {
  InScratchDir here;
  const std::string start = std::filesystem::current_path();
  std::filesystem::create_directories("share/paxmere");
  // A plain file in the path makes create_directories fail whatever rights the tests run with,
  // where a read-only directory would not stop root.
  Write("blocked", "a file, no directory\n");
  setenv("XDG_DATA_HOME", (start + "/blocked").c_str(), 1);
  std::string entered, error;
  EXPECT_FALSE(
      EnterTrainingDir(start + "/share/paxmere", "TRAIN", &entered, &error));
  EXPECT_NE(error.find(start + "/blocked/paxmere: "), std::string::npos)
      << error;
  EXPECT_EQ(entered, "");
  EXPECT_EQ(std::filesystem::current_path(), start);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace paxmere
