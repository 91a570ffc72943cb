/*
 * Forks a program with its standard output on a pipe, reads that to its end and then reaps the
 * child; helpers provide the directories and files for such runs.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace paxmere {

std::string BuildDir() { return PAXMERE_BINARY_DIR; }

std::string SourceDir() { return PAXMERE_SOURCE_DIR; }

std::string MakeScratchDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "paxmere-bench-XXXXXX")
          .string();
  // mkdtemp writes the chosen name over the X's in pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  return std::filesystem::copy_file(
      from, to, std::filesystem::copy_options::overwrite_existing, error);
}

void RemoveDir(const std::string& dir) {
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}

Finished RunToEnd(const std::vector<std::string>& argv,
                  const std::string& dir) {
  Finished result;
  int out[2];
  // Close-on-exec drops the original ends in the new program; the dup2 copy lacks the flag and
  // stays.
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return result;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A relative argv[0] is found from dir, and a failed chdir or execv shows as exit code 127
    // with started still true.
    if (chdir(dir.c_str()) == 0) execv(args[0], args.data());
    _exit(127);
  }
  // While the parent held this write end, read would never see the end of the output.
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return result;
  }
  result.started = true;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.output.append(buf, n);
  close(out[0]);
  int status = 0;
  // Waiting before the pipe is drained could hang on a child blocked in a full pipe.
  waitpid(pid, &status, 0);
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace paxmere
