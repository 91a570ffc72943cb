/*
 * Runs programs for a test in two ways. RunProgram forks, gathers both output streams through
 * pipes until they close or time runs out, and reaps the child. TmuxProgram builds quoted command
 * lines that Tmux hands to a tmux server of its own. Start or StartShell comes first, since the
 * other calls address the session they create; WaitForExit needs the exit file that Start names.
 */
#include "tests/harness/program_run_testutil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/linux/poll_testutil.h"
#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

// Quotes text for sh.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single-quoted sh string cannot hold a quote, so it is closed, an escaped quote added and
      // a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string NextServerName() {
  static int sessions = 0;
  return "paxmere-test-" + std::to_string(getpid()) + "-" +
         std::to_string(++sessions);
}

std::string Command(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& arg : argv) {
    if (!command.empty()) command += ' ';
    command += Quote(arg);
  }
  return command;
}

constexpr int64_t kMs = 1000000;

int64_t DeadlineMs(int ms) { return MonotonicNs() + ms * kMs; }

}  // namespace

std::string BuiltProgram(const std::string& name) {
  return std::string(PAXMERE_BUILD_DIR) + "/" + name;
}

std::string SourceDir() { return PAXMERE_SOURCE_DIR; }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& dir, int timeoutMs) {
  ProgramResult result;
  int out[2], err[2];
  if (argv.empty() || pipe(out) != 0 || pipe(err) != 0) return result;
  int64_t start = MonotonicNs();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // The child leaves with _exit, so that exit handlers and unwritten stdio buffers copied from
    // the test do not run twice. 126 means the directory could not be entered, 127 that the
    // program could not be executed; started is true in both cases.
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // If the parent kept the write ends, the pipes would never report their end and the loop below
  // would run to its deadline.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return result;
  }
  result.started = true;
  int64_t deadline = DeadlineMs(timeoutMs);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    // Rounds down: with less than 1 ms left this is 0, which counts as out of time.
    int64_t left = (deadline - MonotonicNs()) / 1000000;
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, a hang-up without data too: that read returns 0 and marks the
      // end of the stream.
      if (fds[i].revents == 0) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else {
        // poll skips a negative descriptor and clears its revents, so the ended stream is not read
        // again while the other goes on.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.seconds = (MonotonicNs() - start) / 1e9;
  // A program killed by a signal, as at the deadline, keeps the exit code -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// Each session has a server of its own: a server just told to end may
// still hold its socket while the next one with its name starts, and
// then the new session is lost with the old server.
TmuxProgram::TmuxProgram() : server_(NextServerName()) {}

TmuxProgram::~TmuxProgram() {
  Tmux("kill-server");
  if (!exitFile_.empty()) unlink(exitFile_.c_str());
}

bool TmuxProgram::Available() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string TmuxProgram::Tmux(const std::string& args) const {
  // sh reads args, so callers must quote what they put in. The empty configuration keeps the
  // user's tmux settings out; with stderr dropped, a failing command shows only as missing output.
  std::string command =
      "tmux -L " + server_ + " -f /dev/null " + args + " 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  pclose(pipe);
  return output;
}

bool TmuxProgram::Start(const std::vector<std::string>& argv,
                        const std::string& dir, int columns, int rows) {
  exitFile_ = dir + "/.exit-code";
  // The program's exit code goes to a file; the pane stays a moment so
  // that its last screen can still be read.
  std::string script = "cd " + Quote(dir) + " && " + Command(argv) +
                       "; echo $? > " + Quote(exitFile_) + "; sleep 5";
  // The script is quoted twice because two shells unwrap it: the one popen starts and the one tmux
  // runs. exec makes the sh that runs the script the pane's first process, so the program is its
  // direct child, as Processes expects.
  std::string args = "-u new-session -d -s test -x " +
                     std::to_string(columns) + " -y " + std::to_string(rows) +
                     " " + Quote("exec sh -c " + Quote(script));
  Tmux(args);
  return Tmux("has-session -t test && echo yes").find("yes") !=
         std::string::npos;
}

bool TmuxProgram::StartShell(const std::string& dir, int columns, int rows) {
  Tmux("-u new-session -d -s test -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -c " + Quote(dir) +
       " 'bash --norc --noprofile'");
  Tmux("set-option -t test status off");
  // The prompt ends in $, or in # for root.
  return PollUntil([&] { return Shows("$") || Shows("#"); }, 10000, 50);
}

std::vector<std::string> TmuxProgram::Screen() const {
  std::vector<std::string> rows;
  std::istringstream text(Tmux("capture-pane -p -t test"));
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

bool TmuxProgram::Shows(const std::string& text) const {
  for (const std::string& row : Screen()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TmuxProgram::WaitFor(const std::string& text, int timeoutMs) const {
  return PollUntil([&] { return Shows(text); }, timeoutMs, 50);
}

void TmuxProgram::SendKeys(const std::string& keys) const {
  Tmux("send-keys -t test " + Quote(keys));
}

void TmuxProgram::Type(const std::string& text) const {
  // -l turns key names off: Enter is typed as five letters here, while SendKeys presses the key.
  Tmux("send-keys -t test -l " + Quote(text));
}

int TmuxProgram::WaitForExit(int timeoutMs) const {
  int code = -1;
  PollUntil(
      [&] {
        std::ifstream file(exitFile_);
        int written;
        // The shell creates the file before echo fills it; an empty one fails to parse and the
        // wait goes on.
        if (!(file >> written)) return false;
        code = written;
        return true;
      },
      timeoutMs, 50);
  return code;
}

std::string TmuxProgram::PaneVariable(const std::string& name) const {
  std::string value =
      Tmux("display-message -p -t test " + Quote("#{" + name + "}"));
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

void TmuxProgram::Resize(int columns, int rows) const {
  Tmux("resize-window -t test -x " + std::to_string(columns) + " -y " +
       std::to_string(rows));
}

std::vector<pid_t> TmuxProgram::PaneChildren() const {
  std::vector<pid_t> children;
  pid_t pane = std::atoi(PaneVariable("pane_pid").c_str());
  if (pane <= 0) return children;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
      continue;
    }
    // The command's name, in parentheses, may hold spaces and
    // parentheses; the state and the parent's pid follow the last one.
    std::string stat;
    // A process that ended since the listing leaves stat empty, and the search for the parenthesis
    // then skips it.
    std::getline(std::ifstream(entry.path() / "stat"), stat);
    size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) continue;
    // From "42 (a) b) S 7" this reads S and 7, the state and the parent's pid.
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state;
    pid_t parent;
    if (fields >> state >> parent && parent == pane) {
      children.push_back(std::atoi(name.c_str()));
    }
  }
  return children;
}

std::vector<pid_t> TmuxProgram::Processes() const {
  std::vector<pid_t> pids;
  std::istringstream ids(Tmux("display -p -t test '#{pid} #{pane_pid}'"));
  for (pid_t pid; ids >> pid;) pids.push_back(pid);
  // Without a session to ask, fewer than two pids come and are returned as they are. Otherwise the
  // second is the pane's shell, whose children the kernel lists under its main thread, the one
  // numbered like the process.
  if (pids.size() == 2) {
    std::string shell = std::to_string(pids[1]);
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    for (pid_t pid; children >> pid;) pids.push_back(pid);
  }
  return pids;
}

}  // namespace paxmere
