// paxmere run from a shell in a real terminal: a detached tmux session of
// 100 x 30, the trainer's 80 x 25 and room to spare. tmux reports no key
// releases, so the letters typed into it are keyed. Each run must end as
// asked and give the shell its terminal back as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/poll_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

void WaitASecond() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

class ProgramsTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(shell_.StartShell(dir_.path(), 100, 30)) << "no shell";
  }

  // A case whose checks only came late says why, where nothing failed.
  void TearDown() override {
    if (late_.late() && !HasFailure()) {
      GTEST_SKIP() << "the machine came late: " << late_.why();
    }
  }

  // Waits up to limitMs until ready holds. One that runs out fails with
  // failure, unless the terminal, its shell and the trainer meanwhile
  // waited a tenth of it or more for a CPU: a busy machine, not the
  // trainer, held the screen back, so the check came late.
  bool Await(const std::function<bool()>& ready, int limitMs, int stepMs,
             const std::function<std::string()>& failure) {
    int64_t before = ProcessCpuWaitNs(shell_.Processes());
    if (PollUntil(ready, limitMs, stepMs)) return true;
    int64_t after = ProcessCpuWaitNs(shell_.Processes());
    if (before >= 0 && after - before >= int64_t{limitMs} * 100000) {
      std::string what = failure();
      late_.Note(what.substr(0, what.find('\n')) +
                 " while the terminal and the trainer waited " +
                 std::to_string((after - before) / 1000000) +
                 " ms for a CPU");
      return false;
    }
    ADD_FAILURE() << failure();
    return false;
  }

  // Starts the trainer from the shell with env before it (variables of its
  // environment), options among its options and redirect after it, writing
  // the terminal's modes before and after it to compare. False, with a
  // failure, when the title box does not come.
  bool StartTrainer(const std::string& redirect = "",
                    const std::string& env = "",
                    const std::string& options = "") {
    std::filesystem::remove(dir_.path() + "/after");
    shell_.Type("clear; stty -g > before; " + env + " '" +
                BuiltProgram("paxmere") + "' --audio=none " + options +
                " test " + redirect + "; echo \"ended $?\"; stty -g > after");
    shell_.SendKeys("Enter");
    return Await([&] { return shell_.Shows("Key anything"); }, 10000, 50,
                 [&] { return "no title box:\n" + Rows(0, 12); });
  }

  // Waits up to limitMs until the screen shows text; fails with failure and
  // the screen if it does not.
  bool AwaitShown(const std::string& text, int limitMs, const char* failure) {
    return Await([&] { return shell_.Shows(text); }, limitMs, 50,
                 [&] { return failure + (":\n" + Rows(0, 30)); });
  }

  // Likewise until the screen no longer shows it.
  bool AwaitHidden(const std::string& text, int limitMs, const char* failure) {
    return Await([&] { return !shell_.Shows(text); }, limitMs, 50,
                 [&] { return failure + (":\n" + Rows(0, 30)); });
  }

  // Presses key, then waits as AwaitShown does.
  bool KeyShows(const std::string& key, const std::string& text, int limitMs,
                const char* failure) {
    shell_.SendKeys(key);
    return AwaitShown(text, limitMs, failure);
  }

  // Presses key, then waits as AwaitHidden does.
  bool KeyHides(const std::string& key, const std::string& text, int limitMs,
                const char* failure) {
    shell_.SendKeys(key);
    return AwaitHidden(text, limitMs, failure);
  }

  // E leaves the title box for the main menu.
  void ToMainMenu() {
    if (KeyShows("e", "Main menu", 10000, "E did not leave the title box")) {
      WaitASecond();
    }
  }

  // After the program: the shell's screen back, its modes, cursor and echo.
  void CheckGivenBack(int code = 0) {
    const std::string ended = "ended " + std::to_string(code);
    Await([&] { return shell_.Shows(ended); }, 5000, 50, [&] {
      return "no exit code " + std::to_string(code) + ":\n" + Rows(25, 30);
    });
    PaneBecomes("alternate_on", "0", "still on the alternate screen");
    PaneBecomes("cursor_flag", "1", "the cursor is left hidden");
    std::string before = FileText(dir_.path() + "/before");
    std::string after;
    if (Await(
            [&] {
              after = FileText(dir_.path() + "/after");
              return !after.empty();
            },
            2000, 100, [] { return std::string("no terminal modes after"); })) {
      EXPECT_EQ(after, before) << "terminal modes changed";
    }
    // The quotes keep the typed command itself from showing the answer.
    shell_.Type("echo us''able");
    shell_.SendKeys("Enter");
    Await([&] { return shell_.Shows("usable"); }, 5000, 50,
          [] { return std::string("the shell does not answer"); });
  }

  bool PaneBecomes(const std::string& variable, const std::string& value,
                   const char* failure) {
    return Await([&] { return shell_.PaneVariable(variable) == value; },
                 2000, 100, [&] { return std::string(failure); });
  }

  // Up to count bytes of row i of the screen from byte from (both
  // 0-based), as cut takes them.
  std::string Cut(size_t i, size_t from, size_t count) const {
    std::vector<std::string> rows = shell_.Screen();
    if (i >= rows.size() || from > rows[i].size()) return "";
    return rows[i].substr(from, count);
  }

  // Rows from up to end of the screen, one a line, for the failures.
  std::string Rows(size_t from, size_t end) const {
    std::vector<std::string> rows = shell_.Screen();
    std::string text;
    for (size_t i = from; i < end && i < rows.size(); ++i) {
      text += rows[i] + "\n";
    }
    return text;
  }

  // Line n (1-based) of the file name in the directory, without its CR.
  std::string Line(const std::string& name, int n) const {
    std::istringstream text(FileText(dir_.path() + "/" + name));
    std::string line;
    for (int i = 0; i < n; ++i) {
      if (!std::getline(text, line)) return "";
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  // True once the file name in the directory holds line as a whole line,
  // within a moment.
  bool HasLine(const std::string& name, const std::string& line) const {
    return PollUntil(
        [&] {
          std::istringstream text(FileText(dir_.path() + "/" + name));
          for (std::string held; std::getline(text, held);) {
            if (held == line) return true;
          }
          return false;
        },
        2000, 100);
  }

  ScratchDir dir_;
  TmuxProgram shell_;
  Lateness late_;
};

TEST_F(ProgramsTmuxTest, CtrlCAtTheTitleBoxEndsTheProgramAtOnce) {
  if (!StartTrainer()) return;
  EXPECT_TRUE(shell_.Shows("\u2554")) << "frames are not drawn in box "
                                         "characters";
  KeyShows("C-c", "ended", 3000,
           "Ctrl-C at the title box did not end the program");
  CheckGivenBack();
}

// E dismisses the title box, E moves down to the second item (keying
// practice) and K chooses it.
TEST_F(ProgramsTmuxTest, TypedLettersDriveTheMenus) {
  if (!StartTrainer()) return;
  if (KeyShows("e", "Main menu", 10000, "E did not leave the title box")) {
    EXPECT_TRUE(shell_.Shows("\u2591")) << "the backdrop's shade is not drawn";
    shell_.SendKeys("e");
    WaitASecond();
    KeyShows("k", "Key SK to exit", 10000, "E, K did not open keying practice");
  }
  KeyShows("C-c", "ended", 3000, "Ctrl-C in keying practice did not end it");
  CheckGivenBack();
}

// The keys typed letters take: Enter (K) leaves the title box, Down (E)
// and Enter open keying practice's menu, Enter begins, <sk> typed in
// brackets ends it, Ctrl-D the second time, and Escape (I) leaves the menu
// for the main menu.
TEST_F(ProgramsTmuxTest, TheKeysThatStandForLetters) {
  if (!StartTrainer()) return;
  KeyShows("Enter", "Main menu", 10000, "Enter did not leave the title box");
  WaitASecond();
  shell_.SendKeys("Down");
  WaitASecond();
  KeyShows("Enter", "1 Begin", 10000,
           "Down, Enter did not open keying practice");
  KeyHides("Enter", "1 Begin", 10000, "Enter did not begin keying practice");
  shell_.Type("<sk>");
  AwaitShown("1 Begin", 10000, "<sk> did not end keying practice");
  KeyHides("Enter", "1 Begin", 10000,
           "Enter did not begin keying practice again");
  KeyShows("C-d", "1 Begin", 10000, "Ctrl-D did not end keying practice");
  KeyHides("Escape", "1 Begin", 10000, "Escape did not leave the menu");
  AwaitShown("Main menu", 10000, "no main menu after Escape");
  KeyShows("C-c", "ended", 3000, "Ctrl-C did not end it");
  CheckGivenBack();
}

// The screen stands in the middle of the 100 x 30 terminal: 10 columns and
// 2 rows around it. The rows are bytes, and the shade takes three.
TEST_F(ProgramsTmuxTest, CtrlCInTheMainMenuOfACentredScreen) {
  if (!StartTrainer()) return;
  ToMainMenu();
  EXPECT_EQ(Cut(2, 44, 12), "Paxmere 1.4b") << Rows(0, 5);
  EXPECT_EQ(Cut(1, 0, 100).find_first_not_of(' '), std::string::npos)
      << Rows(0, 5);
  EXPECT_EQ(Cut(3, 0, 13), std::string(10, ' ') + "\u2591") << Rows(0, 5);
  EXPECT_EQ(Cut(26, 0, 21), std::string(17, ' ') + "Down") << Rows(26, 30);
  KeyShows("C-c", "ended", 3000, "Ctrl-C in the main menu did not end it");
  CheckGivenBack();
}

// Idle in the main menu, the trainer still follows the window's size and
// acts on SIGTERM.
TEST_F(ProgramsTmuxTest, IdleInTheMainMenuItFollowsTheSizeAndEndsOnSigterm) {
  if (!StartTrainer()) return;
  ToMainMenu();
  shell_.Resize(60, 20);
  AwaitShown("Please enlarge", 3000, "no request to enlarge");
  shell_.Resize(100, 30);
  AwaitShown("Main menu", 3000, "the menu did not come back");
  WaitASecond();
  for (pid_t pid : shell_.PaneChildren()) kill(pid, SIGTERM);
  AwaitShown("ended 143", 3000, "SIGTERM in the main menu did not end it");
  CheckGivenBack(143);
}

// Leaving through the main menu when the settings cannot be saved (a
// directory named test.CFG): one line on standard error (copied to err),
// printed once the terminal is back, where it stays to be read, and exit
// code 1.
TEST_F(ProgramsTmuxTest, SettingsNotSavedAreSaidOnTheTerminalGivenBack) {
  ASSERT_EQ(::mkdir((dir_.path() + "/test.CFG").c_str(), 0755), 0);
  if (!StartTrainer("2> >(tee err >&2)")) return;
  ToMainMenu();
  shell_.SendKeys("7");
  CheckGivenBack(1);
  const std::string line =
      "paxmere: Settings not saved in test.CFG: Is a directory";
  AwaitShown(line, 3000, "the line is not on the screen");
  EXPECT_TRUE(HasLine("err", line)) << "the line is not on standard error: "
                                    << FileText(dir_.path() + "/err");
}

// NO_COLOR shows the screen without colours but keeps the colour choice
// saved in the settings (line 31): colours chosen (item 5) and saved in a
// first run stay chosen after a run with NO_COLOR.
TEST_F(ProgramsTmuxTest, NoColorKeepsTheSavedColourChoice) {
  if (StartTrainer()) {
    ToMainMenu();
    shell_.SendKeys("5");
    WaitASecond();
    shell_.SendKeys("7");
    CheckGivenBack();
  }
  std::string saved = Line("test.CFG", 31);
  EXPECT_EQ(saved, "1") << "item 5 did not choose colours";
  if (StartTrainer("", "NO_COLOR=1")) {
    ToMainMenu();
    shell_.SendKeys("7");
    CheckGivenBack();
  }
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(Line("test.CFG", 31), saved)
      << "NO_COLOR changed the saved colour choice";
}

// kitty over SSH: TERM=xterm-kitty without its terminfo entry here runs as
// xterm-256color, and --verbose says so at the end. Where kitty is
// installed, a member of the family that no machine knows stands in.
TEST_F(ProgramsTmuxTest, AKittyWithoutItsEntryIsDrivenAsXterm) {
  std::string term = "xterm-kitty";
  if (std::system("infocmp xterm-kitty >/dev/null 2>&1") == 0) {
    term = "xterm-paxmere-unknown";
  }
  if (!StartTrainer("2> >(tee err >&2)", "TERM=" + term, "--verbose")) {
    return;
  }
  shell_.SendKeys("C-c");
  CheckGivenBack();
  std::string err;
  EXPECT_TRUE(PollUntil(
      [&] {
        err = FileText(dir_.path() + "/err");
        return Contains(err, "paxmere: terminal: no terminfo entry for TERM=" +
                                 term + ", driven as xterm-256color");
      },
      2000, 100))
      << "--verbose does not name the entry used: " << err;
}

}  // namespace
}  // namespace paxmere
