// paxmere and keycheck as a user starts them, where no paddle is needed:
// options, help, a serial device that cannot be opened, a terminal that
// cannot show the screen, a configuration that is no file, and the lamp
// that shows the sidetone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/poll_testutil.h"
#include "platform/linux/realtime.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

TEST(ProgramsTest, OptionsHelpAndVersion) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> argv;
    int exitCode;
    const char* out;  // expected in stdout
    const char* err;  // expected in stderr
  };
  const Case cases[] = {
      {{"paxmere", "--version"}, 0, "paxmere 1.4b\n", ""},
      {{"paxmere", "--help"}, 0, "--com1=PATH", ""},
      {{"paxmere", "-h"}, 0, "--com1=PATH", ""},
      {{"paxmere", "--colour=pink", "TRAIN"}, 2, "", "unknown option --colour"},
      {{"paxmere", "--paddle=foot", "TRAIN"}, 2, "", "--paddle takes"},
      {{"keycheck", "--version"}, 0, "keycheck 1.4b\n", ""},
      {{"keycheck", "--help"}, 0, "--com1=PATH", ""},
      {{"keycheck", "--com2=/dev/ttyS1"}, 2, "", "unknown option --com2"},
      {{"keycheck", "now"}, 2, "", "takes no arguments"},
      // The keyboard paddle is always connected; then the screen is set
      // up, which needs a terminal.
      {{"paxmere", "--audio=none", "TRAIN"}, 1, "", "no screen"},
      // The longest configuration name still gets as far.
      {{"paxmere", "--audio=none", std::string(251, 'N')}, 1, "", "no screen"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.argv;
    argv[0] = BuiltProgram(argv[0]);
    ProgramResult result = RunProgram(argv, dir.path(), 5000);
    std::string what = c.argv[0] + " " + c.argv[1];
    EXPECT_EQ(result.exitCode, c.exitCode) << what;
    EXPECT_TRUE(Contains(result.out, c.out)) << what << ": " << result.out;
    EXPECT_TRUE(Contains(result.err, c.err)) << what << ": " << result.err;
  }
}

// A start-up failure is the trainer's own line and nothing else: the
// sound device, which may have its own say, is not opened yet.
TEST(ProgramsTest, AStartUpFailureSaysOnlyItsOwnLine) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{}, "Configuration file name missing\n"},
      {{"TRAIN", "3"}, "Illegal port number\n"},
      // With ".CFG" it would pass the 255 bytes of a file's name.
      {{std::string(252, 'N')},
       "Configuration file name too long (251 characters at most)\n"},
      {{std::string(300, 'N')},
       "Configuration file name too long (251 characters at most)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {BuiltProgram("paxmere")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProgramResult result = RunProgram(argv, dir.path(), 5000);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, c.line);
    EXPECT_EQ(result.err, "");
  }
}

// A serial device that cannot be opened is refused at the start with one
// line, the device and the system's reason, and exit status 1: by the
// trainer before it reads its settings, by keycheck before it takes the
// screen (here there is no terminal to take, so a screen first would have
// been refused instead).
TEST(ProgramsTest, ADeviceThatCannotBeOpenedIsRefusedAtTheStart) {
  ScratchDir dir;
  const std::string file = dir.path() + "/ttyUSB0";
  std::ofstream{file};
  struct Case {
    std::vector<std::string> argv;
    std::string err;
  };
  const Case cases[] = {
      {{"paxmere", "--com1=/dev/no-such-tty", "TRAIN"},
       "paxmere: /dev/no-such-tty: No such file or directory\n"},
      {{"paxmere", "--com2=/dev/null", "TRAIN", "2"},
       "paxmere: /dev/null: not a serial port (Inappropriate ioctl for "
       "device)\n"},
      {{"paxmere", "--com1=" + file, "TRAIN"},
       "paxmere: " + file +
           ": not a serial port (Inappropriate ioctl for device)\n"},
      {{"keycheck", "--com1=/dev/no-such-tty"},
       "keycheck: /dev/no-such-tty: No such file or directory\n"},
      {{"keycheck", "--com1=/dev/null"},
       "keycheck: /dev/null: not a serial port (Inappropriate ioctl for "
       "device)\n"},
      {{"keycheck", "--verbose", "--com1=" + file},
       "keycheck: " + file +
           ": not a serial port (Inappropriate ioctl for device)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.argv;
    argv[0] = BuiltProgram(argv[0]);
    if (c.argv[0] == "paxmere") argv.insert(argv.begin() + 1, "--audio=none");
    ProgramResult result = RunProgram(argv, dir.path(), 5000);
    std::string what = c.argv[0] + " " + c.argv[1];
    EXPECT_EQ(result.exitCode, 1) << what;
    EXPECT_EQ(result.out, "") << what;
    EXPECT_EQ(result.err, c.err) << what;
  }
  EXPECT_FALSE(dir.Has("TRAIN.CFG"));
}

// A terminal that cannot show the screen is refused with a reason before
// the trainer has begun.
TEST(ProgramsTest, ADumbTerminalIsRefused) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  TmuxProgram run;
  ASSERT_TRUE(run.Start(
      {"env", "TERM=dumb", BuiltProgram("paxmere"), "--audio=none", "TRAIN"},
      dir.path()));
  EXPECT_EQ(run.WaitForExit(5000), 1);
  EXPECT_TRUE(run.WaitFor(
      "paxmere: no screen: this terminal cannot place the cursor (TERM=dumb)",
      1000));
  EXPECT_FALSE(dir.Has("TRAIN.CFG"));
}

// The lamp in the bottom right corner lights while the keyed dash sounds
// and goes out after it: with --lamp, and where the sound system cannot
// be opened (a JACK server that is not there) unless --no-lamp; without
// either, that corner stays as it was.
TEST(ProgramsTest, TheLampShowsTheSidetone) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string lamp = "\u25a0";  // code page 437's 0xFE
  // The dash of T at the keyer's 120 characters a minute: all the time
  // the lamp is lit.
  constexpr int64_t kDashNs = 150000000;
  const std::vector<std::string> noJack = {
      "env", "JACK_NO_START_SERVER=1",
      "JACK_DEFAULT_SERVER=paxmere-no-such-server"};
  struct Case {
    std::vector<std::string> options;
    bool wanted;
  };
  const Case cases[] = {
      {{"--audio=none", "--lamp"}, true},
      {{"--audio=none"}, false},
      {{"--audio=jack"}, true},
      {{"--audio=jack", "--no-lamp"}, false},
  };
  for (const Case& c : cases) {
    const bool wanted = c.wanted;
    std::string options;
    for (const std::string& option : c.options) options += " " + option;
    SCOPED_TRACE(options);
    RunOnTime([&](Lateness* lateness) {
      ScratchDir dir;
      TmuxProgram run;
      std::vector<std::string> argv = noJack;
      argv.push_back(BuiltProgram("paxmere"));
      argv.insert(argv.end(), c.options.begin(), c.options.end());
      argv.push_back("TRAIN");
      ASSERT_TRUE(run.Start(argv, dir.path()));
      ASSERT_TRUE(run.WaitFor("Key anything", 10000));
      // The longest time between two reads of the screen, each of which
      // sees it at some moment while it runs.
      int64_t lastRead = 0, widest = 0;
      auto corner = [&] {
        int64_t start = MonotonicNs();
        std::vector<std::string> rows = run.Screen();
        if (lastRead != 0) widest = std::max(widest, MonotonicNs() - lastRead);
        lastRead = start;
        if (rows.size() < 25) return false;
        const std::string& last = rows[24];
        return last.size() >= lamp.size() &&
               last.compare(last.size() - lamp.size(), lamp.size(), lamp) == 0;
      };
      EXPECT_FALSE(corner()) << "dark before the first tone";
      CpuWaitWatch watch(run.Processes());
      int64_t sent = MonotonicNs();
      run.SendKeys("T");
      lastRead = 0;
      bool lit = PollUntil(corner, 2000, 5);
      if (wanted && !lit) {
        // Reads further apart than the dash, or a trainer or terminal
        // kept from a CPU for a good part of it, may miss the lamp.
        if (widest >= kDashNs) {
          lateness->Note("the screen was read only every " +
                         std::to_string(widest / 1000000) + " ms");
        }
        int64_t waited = watch.WaitedNs(sent, MonotonicNs());
        if (waited >= kDashNs / 3) {
          lateness->Note("the trainer and its terminal waited " +
                         std::to_string(waited / 1000000) + " ms for a CPU");
        }
        if (lateness->late()) return;
      }
      EXPECT_EQ(lit, wanted);
      ASSERT_TRUE(run.WaitFor("Main menu", 5000));
      EXPECT_FALSE(corner()) << "dark again";
      run.SendKeys("C-c");
      EXPECT_GE(run.WaitForExit(5000), 0);
    });
  }
}

// At the end the shell's screen comes back as it was, whatever sizes the
// terminal went through meanwhile (tmux brings it back through a resize of
// the trainer's screen when the size has changed), and what the trainer
// says at the end (here its report) follows the shell's own line.
TEST(ProgramsTest, TheShellsScreenComesBackAfterAResize) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int columns, rows;        // at the start
    int newColumns, newRows;  // while the trainer runs
    const char* leave;        // the keys that end it
  };
  const Case cases[] = {
      {60, 20, 80, 25, "C-c"},   // too small, then enlarged to the screen
      {60, 20, 80, 25, "7"},     // the same, left through the main menu
      {80, 25, 100, 30, "C-c"},  // enlarged beyond the screen
      {60, 20, 100, 30, "C-c"}, {100, 30, 80, 25, "C-c"},  // made smaller
  };
  const std::string shell = "the shell's own line";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                 " to " + std::to_string(c.newColumns) + " x " +
                 std::to_string(c.newRows) + ", left with " + c.leave);
    ScratchDir dir;
    TmuxProgram run;
    ASSERT_TRUE(run.Start(
        {"sh", "-c", "echo \"$0\"; exec \"$@\"", shell, BuiltProgram("paxmere"),
         "--audio=none", "--verbose", "TRAIN"},
        dir.path(), c.columns, c.rows));
    bool small = c.columns < 80 || c.rows < 25;
    ASSERT_TRUE(run.WaitFor(small ? "Please enlarge" : "Key anything", 10000));
    run.Resize(c.newColumns, c.newRows);
    ASSERT_TRUE(run.WaitFor("Key anything", 5000));
    run.SendKeys("e");  // keyed for us: leaves the title box
    ASSERT_TRUE(run.WaitFor("Main menu", 5000));
    run.SendKeys(c.leave);
    EXPECT_EQ(run.WaitForExit(5000), 0);
    EXPECT_EQ(dir.Has("TRAIN.CFG"), std::string(c.leave) == "7");
    std::vector<std::string> rows;
    EXPECT_TRUE(PollUntil(
        [&] {
          rows = run.Screen();
          return rows.size() >= 2 && rows[0] == shell &&
                 rows[1].starts_with("paxmere: tick: ");
        },
        2000, 20))
        << "first rows: " << (rows.empty() ? "" : rows[0]) << " | "
        << (rows.size() < 2 ? "" : rows[1]);
    std::string trainers;  // rows that show the trainer's screen
    for (const std::string& row : rows) {
      if (row.find("Main menu") != std::string::npos ||
          row.find("\u2591") != std::string::npos) {  // the backdrop's shade
        trainers += row + "\n";
      }
    }
    EXPECT_EQ(trainers, "");
  }
}

// A FIFO in place of the configuration would hold the start in its open
// for ever; it is taken as a file that cannot be read, and the trainer
// starts with its defaults.
TEST(ProgramsTest, AFifoForTheConfigurationDoesNotHoldTheStart) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir.path() + "/TRAIN.CFG").c_str(), 0644), 0);
  TmuxProgram run;
  ASSERT_TRUE(run.Start({BuiltProgram("paxmere"), "--audio=none", "TRAIN"},
                        dir.path()));
  ASSERT_TRUE(run.WaitFor("Key anything", 5000));
  run.SendKeys("e");  // keyed for us: leaves the title box
  EXPECT_TRUE(run.WaitFor("Main menu", 5000));
  run.SendKeys("C-c");
  EXPECT_EQ(run.WaitForExit(5000), 0);
}

}  // namespace
}  // namespace paxmere
