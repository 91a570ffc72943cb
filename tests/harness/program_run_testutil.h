// Runs the built programs (paxmere, paxmere-sim, keycheck) for the tests
// and benchmarks that drive them from outside: to the end with their
// output captured, or in a terminal of their own (a detached tmux session
// on a private server: the program alone in 80 x 25, or a shell the test
// types command lines into) whose screen the test reads while it drives
// the paddle. The trainer session in a pseudo-terminal builds on it.

#ifndef PAXMERE_TESTS_HARNESS_PROGRAM_RUN_TESTUTIL_H_
#define PAXMERE_TESTS_HARNESS_PROGRAM_RUN_TESTUTIL_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace paxmere {

// Where the build put a program of the trainer.
std::string BuiltProgram(const std::string& name);
// The source tree, which holds the sample files.
std::string SourceDir();

struct ProgramResult {
  bool started = false;
  int exitCode = -1;  // -1: killed, or did not end in time
  std::string out, err;
  double seconds = 0;  // wall-clock time from start to end
};

// True when what a program wrote (text) holds part anywhere.
bool Contains(const std::string& text, const std::string& part);

// Runs argv in dir with stdin from /dev/null; kills it after timeoutMs.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& dir, int timeoutMs);

class TmuxProgram {
 public:
  TmuxProgram();
  ~TmuxProgram();  // Ends the session and its server.
  TmuxProgram(const TmuxProgram&) = delete;
  TmuxProgram& operator=(const TmuxProgram&) = delete;

  static bool Available();
  // Starts argv in dir, in a terminal of columns x rows whose TERM tmux
  // sets; false if tmux would not start.
  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             int columns = 80, int rows = 25);
  // Starts bash in dir, without its start-up files, in a terminal of
  // columns x rows wholly its own (no status line), to type command lines
  // into: what a program leaves of the terminal can be looked at once it
  // has ended. False if no prompt came.
  bool StartShell(const std::string& dir, int columns, int rows);
  std::vector<std::string> Screen() const;
  // True when some row of the screen holds text.
  bool Shows(const std::string& text) const;
  // Waits until some row of the screen holds text; false after timeoutMs.
  bool WaitFor(const std::string& text, int timeoutMs) const;
  // Presses one key, by tmux's name for it ("e", "Enter", "C-c").
  void SendKeys(const std::string& keys) const;
  // Types text as it stands, a key for each character.
  void Type(const std::string& text) const;
  // Waits for the end of Start's program and returns its exit code; -1
  // when it is still running after timeoutMs.
  int WaitForExit(int timeoutMs) const;

  // One of tmux's variables of the pane ("alternate_on", "cursor_flag"):
  // the state the terminal is in.
  std::string PaneVariable(const std::string& name) const;
  // Gives the terminal a new size, as a user does with the window.
  void Resize(int columns, int rows) const;
  // The processes whose parent is the pane's first one: what the shell
  // runs at the moment.
  std::vector<pid_t> PaneChildren() const;
  // The processes that bring the program to the screen: the tmux server,
  // the pane's shell and what it runs (the program).
  std::vector<pid_t> Processes() const;

 private:
  std::string Tmux(const std::string& args) const;

  std::string server_;
  std::string exitFile_;
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_HARNESS_PROGRAM_RUN_TESTUTIL_H_
