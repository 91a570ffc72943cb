#include "platform/linux/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/linux/lateness_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/platform.h"

namespace paxmere {
namespace {

int64_t NowMs() { return MonotonicNs() / 1000000; }

// A program run on a pseudo-terminal, with this test as the terminal: it
// reads what the program writes to the screen, types into it and answers
// its queries. The program reports on a pipe of its own.
class PtyProgram {
 public:
  explicit PtyProgram(const std::function<void(int report)>& program,
                      unsigned short columns = 80, unsigned short rows = 25) {
    termios modes;
    std::memset(&modes, 0, sizeof modes);
    cfmakeraw(&modes);
    // A freshly opened terminal in its usual cooked mode.
    modes.c_iflag = ICRNL | IXON;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    modes.c_cflag |= CS8 | CREAD;
    cfsetspeed(&modes, B38400);
    cooked_ = modes;
    winsize size = {rows, columns, 0, 0};
    int report[2];
    if (pipe(report) != 0) std::abort();
    pid_ = forkpty(&master_, nullptr, &modes, &size);
    if (pid_ == 0) {
      close(report[0]);
      rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("NO_COLOR");
      program(report[1]);
      _exit(0);
    }
    close(report[1]);
    report_ = report[0];
  }

  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(report_);
  }

  // Waits until the screen output holds text (from the start); false after
  // two seconds without it.
  bool WaitForScreen(const std::string& text) {
    for (int64_t end = NowMs() + 2000; NowMs() < end;) {
      if (screen_.find(text) != std::string::npos) return true;
      Drain(master_, &screen_, 20);
    }
    return screen_.find(text) != std::string::npos;
  }
  // Waits for a report after the one last waited for.
  bool WaitForReport(const std::string& text) {
    for (int64_t end = NowMs() + 2000; NowMs() < end;) {
      size_t at = reports_.find(text, reportsSeen_);
      if (at != std::string::npos) {
        reportsSeen_ = at + text.size();
        return true;
      }
      Drain(report_, &reports_, 20);
      Drain(master_, &screen_, 0);
    }
    return false;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // Waits for the program to end; its wait status.
  int Wait() {
    int status = 0;
    for (int64_t end = NowMs() + 3000; NowMs() < end;) {
      Drain(master_, &screen_, 20);
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        Drain(master_, &screen_, 20);
        return status;
      }
    }
    return -1;
  }
  void Signal(int sig) { kill(pid_, sig); }
  // Gives the terminal a new size; the program hears of it by SIGWINCH.
  void Resize(unsigned short columns, unsigned short rows) {
    winsize size = {rows, columns, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  termios Modes() const {
    termios modes;
    tcgetattr(master_, &modes);
    return modes;
  }

  const termios& cooked() const { return cooked_; }
  const std::string& screen() const { return screen_; }
  pid_t pid() const { return pid_; }

 private:
  static bool Drain(int fd, std::string* into, int timeout_ms) {
    pollfd in = {fd, POLLIN, 0};
    if (poll(&in, 1, timeout_ms) <= 0) return false;
    char bytes[4096];
    ssize_t n = read(fd, bytes, sizeof bytes);
    if (n <= 0) return false;
    into->append(bytes, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int report_ = -1;
  bool ended_ = false;
  termios cooked_;
  std::string screen_;
  std::string reports_;
  size_t reportsSeen_ = 0;
};

void Report(int fd, const std::string& text) {
  std::string line = text + "\n";
  if (write(fd, line.data(), line.size()) < 0) _exit(3);
}

// The program: starts the terminal, reports its mode, shows a screen and
// reports each change of the contacts and of the key pressed flag until
// the break key; then stops.
// With crash set it crashes instead once it has started.
void RunScreen(int report, bool crash) {
  Terminal terminal;
  std::string error;
  if (!terminal.Start(&error)) {
    Report(report, "failed " + error);
    return;
  }
  Report(report,
         "mode " + std::to_string(static_cast<int>(terminal.keyboard_mode())) +
             " start " + std::to_string(terminal.StartMode()) + " note " +
             terminal.note() + ".");
  if (crash) raise(SIGSEGV);
  uint8_t video[kVideoBytes];
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = 0xB0;
    video[i + 1] = 0x01;
  }
  std::memcpy(video, "P\x1fX\x1f", 4);
  std::string last;
  while (!terminal.BreakFlag()) {
    terminal.Present(video, 1, 1, 0x0E0E);
    std::string now = std::string("dot ") +
                      (terminal.DotContactClosed() ? "1" : "0") + " dash " +
                      (terminal.DashContactClosed() ? "1" : "0") + " key " +
                      (terminal.KeyPressed() ? "1" : "0");
    if (terminal.TerminationSignal() != 0) {
      now = "end " + std::to_string(terminal.TerminationSignal());
    }
    if (now != last) Report(report, now);
    last = now;
    usleep(3414);
  }
  terminal.Stop();
  Report(report, "stopped");
}

constexpr const char* kQuery = "\x1b[?u\x1b[c";
constexpr const char* kKittyAnswer = "\x1b[?0u\x1b[?62;22c";
constexpr const char* kPlainAnswer = "\x1b[?62;22c";

void ExpectCooked(const PtyProgram& program) {
  termios now = program.Modes();
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG),
            program.cooked().c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_EQ(now.c_iflag & (ICRNL | IXON), program.cooked().c_iflag);
  EXPECT_EQ(now.c_oflag & OPOST, static_cast<tcflag_t>(OPOST));
}

// The terminal's side of the start, for a terminal without kitty's
// protocol.
bool AnswerAsPlainTerminal(PtyProgram& program) {
  if (!program.WaitForScreen(kQuery)) return false;
  program.Type(kPlainAnswer);
  return true;
}

// The break key, and the program's stop.
bool BreakAndStop(PtyProgram& program) {
  program.Type("\x03");
  return program.WaitForReport("stopped");
}

TEST(TerminalTest, KittyTerminalGivesAKeyPaddleAndIsGivenBack) {
  PtyProgram program([](int report) { RunScreen(report, false); });
  ASSERT_TRUE(program.WaitForScreen(kQuery));
  program.Type(kKittyAnswer);
  ASSERT_TRUE(program.WaitForReport("mode 0 start 3"));
  ASSERT_TRUE(program.WaitForScreen("\x1b[>14u"));
  ASSERT_TRUE(program.WaitForScreen("P"));
  EXPECT_NE(program.screen().find("\xe2\x96\x91"), std::string::npos)
      << "the light shade as UTF-8";

  program.Type("\x1b[57442;5u");  // Left Ctrl down
  EXPECT_TRUE(program.WaitForReport("dot 1 dash 0"));
  program.Type("\x1b[93;5u");  // ']' down: both closed, a squeeze
  EXPECT_TRUE(program.WaitForReport("dot 1 dash 1"));
  program.Type("\x1b[57442;5:3u");  // Left Ctrl up
  EXPECT_TRUE(program.WaitForReport("dot 0 dash 1"));
  program.Type("\x1b[93;1:3u");
  EXPECT_TRUE(program.WaitForReport("dot 0 dash 0"));
  program.Type("\x1b[91u");  // '[' down, and then neither repeat nor release
  EXPECT_TRUE(program.WaitForReport("dot 1 dash 0"));
  EXPECT_TRUE(program.WaitForReport("dot 0 dash 0")) << "opened by itself";
  program.Type("\x1b[99;5u");  // Ctrl-C
  EXPECT_TRUE(program.WaitForReport("stopped"));
  int status = program.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string& screen = program.screen();
  size_t pop = screen.rfind("\x1b[<u");
  size_t leave = screen.rfind("\x1b[?1049l");
  ASSERT_NE(pop, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(pop, leave) << "the flags belong to the alternate screen";
  ExpectCooked(program);
}

TEST(TerminalTest, OtherTerminalsTypeLettersAndCtrlCBreaks) {
  PtyProgram program([](int report) { RunScreen(report, false); });
  ASSERT_TRUE(program.WaitForScreen(kQuery));
  program.Type(kPlainAnswer);
  ASSERT_TRUE(program.WaitForReport("mode 1 start 3"));
  ASSERT_TRUE(program.WaitForReport("dot 0 dash 0 key 0"));
  // A Left Ctrl report this terminal never agreed to send, as a paste
  // brings it: a sequence like any other, no contact.
  program.Type("\x1b[57442u");
  EXPECT_TRUE(program.WaitForReport("dot 0 dash 0 key 1"));
  program.Type("\x03");
  EXPECT_TRUE(program.WaitForReport("stopped"));
  int status = program.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(program.screen().find("\x1b[>14u"), std::string::npos);
  ExpectCooked(program);
}

TEST(TerminalTest, SilentTerminalIsWaitedForOnlyBriefly) {
  int64_t start = NowMs();
  PtyProgram program([](int report) { RunScreen(report, false); });
  ASSERT_TRUE(program.WaitForReport("mode 1"));
  int64_t took = NowMs() - start;
  // Beyond the bound by no more than the program and this test waited for
  // a CPU, the wait may have been brief on a machine that came late.
  int64_t waitedMs = ProcessCpuWaitNs({program.pid(), getpid()}) / 1000000;
  program.Type("\x03");
  EXPECT_TRUE(program.WaitForReport("stopped"));
  if (took >= 1500 && waitedMs >= took - 1500) {
    GTEST_SKIP() << "the machine came late: the program and this test "
                 << "waited " << waitedMs << " ms for a CPU";
  }
  EXPECT_LT(took, 1500);
}

TEST(TerminalTest, CrashGivesTheTerminalBackAndStillCrashes) {
  PtyProgram program([](int report) { RunScreen(report, true); });
  ASSERT_TRUE(program.WaitForScreen(kQuery));
  program.Type(kKittyAnswer);
  int status = program.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  EXPECT_NE(program.screen().rfind("\x1b[<u"), std::string::npos);
  EXPECT_NE(program.screen().rfind("\x1b[?1049l"), std::string::npos);
  ExpectCooked(program);
}

TEST(TerminalTest, TerminationIsAskedForOnceThenForced) {
  PtyProgram program([](int report) { RunScreen(report, false); });
  ASSERT_TRUE(program.WaitForScreen(kQuery));
  program.Type(kPlainAnswer);
  ASSERT_TRUE(program.WaitForReport("dot 0"));
  program.Signal(SIGTERM);
  ASSERT_TRUE(program.WaitForReport("end 15"));
  program.Signal(SIGHUP);
  int status = program.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  EXPECT_NE(program.screen().rfind("\x1b[?1049l"), std::string::npos);
  ExpectCooked(program);
}

// Refused before anything is written to them.
TEST(TerminalTest, TerminalsThatCannotShowTheScreenAreRefused) {
  struct Case {
    const char* term;
    const char* reason;
  } cases[] = {
      {"dumb", "this terminal cannot place the cursor (TERM=dumb)"},
      {"no-such-terminal",
       "ncurses cannot drive this terminal (TERM=no-such-terminal)"},
  };
  for (const Case& c : cases) {
    PtyProgram program([&c](int report) {
      setenv("TERM", c.term, 1);
      RunScreen(report, false);
    });
    EXPECT_TRUE(program.WaitForReport(std::string("failed ") + c.reason))
        << c.term;
    int status = program.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(program.screen(), "") << c.term;
    ExpectCooked(program);
  }
}

// Whether the output holds a select graphic rendition (ESC [ ... m) that
// sets a colour: a parameter 30-48 or 90-107.
bool SetsAColour(const std::string& screen) {
  for (size_t at = screen.find("\x1b["); at != std::string::npos;
       at = screen.find("\x1b[", at + 2)) {
    size_t end = screen.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || screen[end] != 'm') continue;
    std::string params = screen.substr(at + 2, end - at - 2);
    for (size_t from = 0; from <= params.size();) {
      size_t semi = params.find(';', from);
      if (semi == std::string::npos) semi = params.size();
      int n =
          semi > from ? std::atoi(params.substr(from, semi - from).c_str()) : 0;
      if ((n >= 30 && n <= 48) || (n >= 90 && n <= 107)) return true;
      from = semi + 1;
    }
  }
  return false;
}

// NO_COLOR: a colour screen (start mode 3, so the trainer keeps the
// colour choice the user saved) shown without a colour.
TEST(TerminalTest, NoColorShowsAColourScreenWithoutColour) {
  for (bool noColor : {false, true}) {
    PtyProgram program([noColor](int report) {
      if (noColor) setenv("NO_COLOR", "1", 1);
      RunScreen(report, false);
    });
    ASSERT_TRUE(AnswerAsPlainTerminal(program));
    EXPECT_TRUE(program.WaitForReport("start 3"));
    EXPECT_TRUE(program.WaitForScreen("P"));
    EXPECT_TRUE(BreakAndStop(program));
    program.Wait();
    EXPECT_EQ(SetsAColour(program.screen()), !noColor) << noColor;
  }
}

// kitty over SSH sets TERM=xterm-kitty on machines that have no entry for
// it; the xterm family all speak xterm-256color.
TEST(TerminalTest, AMissingXtermEntryFallsBackToXterm256color) {
  for (const char* term : {"xterm-kitty", "xterm-no-such-member"}) {
    if (std::string(term) == "xterm-kitty" &&
        system("infocmp xterm-kitty >/dev/null 2>&1") == 0) {
      continue;  // this machine knows kitty
    }
    PtyProgram program([term](int report) {
      setenv("TERM", term, 1);
      RunScreen(report, false);
    });
    ASSERT_TRUE(AnswerAsPlainTerminal(program)) << term;
    EXPECT_TRUE(program.WaitForReport(
        std::string("note terminal: no terminfo entry for TERM=") + term +
        ", driven as xterm-256color."));
    EXPECT_TRUE(program.WaitForScreen("P"));
    EXPECT_TRUE(BreakAndStop(program));
  }
  PtyProgram own([](int report) { RunScreen(report, false); });
  ASSERT_TRUE(AnswerAsPlainTerminal(own));
  EXPECT_TRUE(own.WaitForReport("note ."));
  EXPECT_TRUE(BreakAndStop(own));
}

// What bytes written to a terminal print, without their escape sequences
// and control characters.
std::string Printed(const std::string& bytes) {
  std::string printed;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b && i + 1 < bytes.size()) {
      char kind = bytes[++i];
      if (kind == '[') {
        // Parameters and intermediates up to the final byte.
        while (i + 1 < bytes.size() &&
               (bytes[i + 1] < 0x40 || bytes[i + 1] > 0x7e)) {
          ++i;
        }
        ++i;
      } else if (kind == '(' || kind == ')') {
        ++i;  // the character set's name
      }
      continue;
    }
    if (c >= 0x20 && c != 0x7f) printed += bytes[i];
  }
  return printed;
}

// The trainer's screen is cleared at every end, a crash's included, in
// the default colours. Without an alternate screen it would stay under
// the shell's prompt; with one, it is cleared before it is left (a
// terminal that brings the shell's screen back through a resize would
// otherwise keep some of it there), and nothing of the shell's screen is
// cleared after.
TEST(TerminalTest, TheTrainersScreenIsClearedAtTheEnd) {
  constexpr const char* kLeave = "\x1b[?1049l";
  struct Case {
    const char* term;
    bool crash;
    const char* clear;  // the terminal's clear, after its sgr0
    bool alternate;
  } cases[] = {
      {"linux", false, "\x1b[m\x0f\x1b[H\x1b[J", false},
      {"vt100", false, "\x1b[m\x0f\x1b[H\x1b[J", false},
      {"linux", true, "\x1b[m\x0f\x1b[H\x1b[J", false},
      {"xterm-256color", false, "\x1b(B\x1b[m\x1b[H\x1b[2J", true},
      {"xterm-256color", true, "\x1b(B\x1b[m\x1b[H\x1b[2J", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.crash ? ", crash" : ""));
    PtyProgram program([&c](int report) {
      setenv("TERM", c.term, 1);
      RunScreen(report, c.crash);
    });
    ASSERT_TRUE(program.WaitForScreen(kQuery));
    program.Type(kPlainAnswer);
    ASSERT_TRUE(program.WaitForReport("mode 1"));
    if (!c.crash) {
      ASSERT_TRUE(program.WaitForScreen("P"));
      EXPECT_TRUE(BreakAndStop(program));
    }
    program.Wait();
    const std::string& screen = program.screen();
    size_t clear = screen.rfind(c.clear);
    size_t drawn = screen.rfind("\x1b[?u");  // the start, if nothing since
    if (screen.rfind('P') != std::string::npos) drawn = screen.rfind('P');
    ASSERT_NE(clear, std::string::npos);
    EXPECT_GT(clear, drawn);
    size_t leave = screen.rfind(kLeave);
    if (c.alternate) {
      ASSERT_NE(leave, std::string::npos);
      EXPECT_LT(clear, leave);
    } else {
      EXPECT_EQ(leave, std::string::npos);
    }
    // At most the modes put back after it, no text.
    EXPECT_EQ(Printed(screen.substr(clear + std::strlen(c.clear))), "");
    ExpectCooked(program);
  }
}

// Too small a terminal asks to be enlarged; what is typed meanwhile is
// held back, and taken once the screen shows again.
TEST(TerminalTest, KeysWaitWhileTheTerminalAsksToBeEnlarged) {
  PtyProgram program([](int report) { RunScreen(report, false); }, 60, 20);
  ASSERT_TRUE(AnswerAsPlainTerminal(program));
  ASSERT_TRUE(program.WaitForReport("dot 0 dash 0 key 0"));
  ASSERT_TRUE(program.WaitForScreen("Please enlarge this terminal"));
  program.Type("e");
  usleep(200000);
  program.Resize(100, 30);
  EXPECT_TRUE(program.WaitForReport("dot 0 dash 0 key 1"));
  EXPECT_TRUE(program.WaitForScreen("P"));
  program.Resize(70, 25);
  ASSERT_TRUE(program.WaitForScreen("(it is 70 x 25 now)"));
  EXPECT_TRUE(BreakAndStop(program)) << "the break key is never held back";
}

}  // namespace
}  // namespace paxmere
