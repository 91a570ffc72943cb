/*
 * Runs the trainer as a child in a pseudo-terminal and watches it from a second thread. Start
 * forks it and launches Read, which drains the terminal into output_ under outputMu_ and keeps an
 * atomic byte count and time of the last output; the waiting calls poll these. Terminate reaps the
 * process, lets the reader finish and closes the terminal, and the destructor calls it too.
 */
#include "tests/harness/trainer_session_testutil.h"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/linux/poll_testutil.h"
#include "platform/linux/realtime.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {

namespace {

constexpr int64_t kMs = 1000000;

// The run time of one thread: the first field of its schedstat.
int64_t ThreadCpuNs(const std::string& task) {
  std::ifstream in(task + "/schedstat");
  int64_t ns = -1;
  in >> ns;
  return in ? ns : -1;
}

}  // namespace

TrainerSession::~TrainerSession() { Terminate(); }

bool TrainerSession::Start(const std::vector<std::string>& args,
                           const std::string& dir, std::string* whyNot) {
  std::string program = BuiltProgram("paxmere");
  // Checked before the fork, because a failed execv in the child would show only as exit code 127
  // from Terminate.
  if (access(program.c_str(), X_OK) != 0) {
    *whyNot = program + " is not built";
    return false;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    *whyNot = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  // Set before the reader starts: with the initial 0, AwaitQuiet could take the time before the
  // start for silence.
  lastOutputNs_ = MonotonicNs();
  reader_ = std::thread([this] { Read(); });
  return true;
}

void TrainerSession::Read() {
  char buf[4096];
  while (!stop_.load()) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    ssize_t n = read(master_, buf, sizeof buf);
    // Linux reports a terminal whose other side is closed as a read error, so -1 is an ordinary
    // end here.
    if (n <= 0) break;  // the trainer has gone
    // Counted before the text is stored, so AwaitOutput can return a moment before Shown finds the
    // new text.
    bytes_.fetch_add(n);
    lastOutputNs_ = MonotonicNs();
    std::lock_guard<std::mutex> lock(outputMu_);
    output_.append(buf, n);
  }
  readerDone_ = true;
}

void TrainerSession::Type(const std::string& text, int gapMs) {
  for (char c : text) {
    if (write(master_, &c, 1) != 1) return;
    SleepUntilNs(MonotonicNs() + gapMs * kMs);
  }
}

bool TrainerSession::AwaitQuiet(int quietMs, int limitMs) {
  return PollUntil(
      [&] { return MonotonicNs() - lastOutputNs_.load() >= quietMs * kMs; },
      limitMs);
}

bool TrainerSession::AwaitOutput(uint64_t bytes, int limitMs) {
  return PollUntil([&] { return bytes_.load() > bytes; }, limitMs, 1);
}

bool TrainerSession::Shown(const std::string& text) const {
  // The raw stream since the start is searched, not the screen: text since erased still counts,
  // and text broken up by control sequences does not match.
  std::lock_guard<std::mutex> lock(outputMu_);
  return output_.find(text) != std::string::npos;
}

bool TrainerSession::AwaitShown(const std::string& text, int limitMs) const {
  return PollUntil([&] { return Shown(text); }, limitMs);
}

int64_t TrainerSession::CpuNs() const {
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  int64_t total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    int64_t ns = ThreadCpuNs(tasks + "/" + entry->d_name);
    if (ns > 0) total += ns;
  }
  closedir(dir);
  return total;
}

std::string TrainerSession::output() const {
  std::lock_guard<std::mutex> lock(outputMu_);
  return output_;
}

int TrainerSession::Terminate(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  bool killed =
      !PollUntil([&] { return waitpid(pid_, &status, WNOHANG) != 0; }, 3000);
  if (killed) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // A later call, such as the destructor's, then returns at once and signals no process that has
  // taken over the pid.
  pid_ = -1;
  // The last bytes (the terminal given back) are read before the reader
  // sees the terminal closed; it is stopped only if it does not.
  PollUntil([&] { return readerDone_.load(); }, 1000);
  stop_ = true;
  // Joined before master_ is closed, since Read still uses the descriptor.
  if (reader_.joinable()) reader_.join();
  close(master_);
  master_ = -1;
  if (killed) return -1;
  // The default signal, 15, gives 143 if the trainer dies of it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace paxmere
