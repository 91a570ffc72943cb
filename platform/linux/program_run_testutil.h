// Runs the built programs (paxmere, paxmere-sim, keycheck) for the tests
// and benchmarks that drive them from outside: to the end with their
// output captured, or in a terminal of their own (a detached tmux session
// of 80 x 25 on a private server) whose screen the test reads while it
// drives the paddle. The trainer session in a pseudo-terminal builds on
// it.

#ifndef PAXMERE_PLATFORM_LINUX_PROGRAM_RUN_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_PROGRAM_RUN_TESTUTIL_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace paxmere {

// Where the build put a program of the trainer.
std::string BuiltProgram(const std::string& name);
// The source tree, which holds the sample files.
std::string SourceDir();

// Looks at ready every stepMs until it holds, at most limitMs; false if it
// never did.
bool PollUntil(const std::function<bool()>& ready, int limitMs,
               int stepMs = 10);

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
  // Starts argv in dir, in a terminal whose TERM tmux sets; false if tmux
  // would not start.
  bool Start(const std::vector<std::string>& argv, const std::string& dir);
  std::vector<std::string> Screen() const;
  // Waits until some row of the screen holds text; false after timeoutMs.
  bool WaitFor(const std::string& text, int timeoutMs) const;
  void SendKeys(const std::string& keys) const;
  // Waits for the program's end and returns its exit code; -1 when it
  // is still running after timeoutMs.
  int WaitForExit(int timeoutMs) const;
  // The processes that bring the program to the screen: the tmux server,
  // the pane's shell and what it runs (the program).
  std::vector<pid_t> Processes() const;

 private:
  std::string Tmux(const std::string& args) const;

  std::string server_;
  std::string exitFile_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_PROGRAM_RUN_TESTUTIL_H_
