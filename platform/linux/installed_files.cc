/*
 * Locates the shared files relative to the running program, moves a first run into the user's
 * training directory with its samples, and serves the browser site. EnterTrainingDir works on the
 * data directory it is given; an empty one, as InstalledDataDir returns when it finds nothing,
 * keeps the program where it is. What was copied is remembered between runs only by a list file in
 * the training directory. ServeWebSite ends by turning the process into the Python server.
 */
#include "platform/linux/installed_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace paxmere {

namespace {

// Where the shared files stand from the programs, PREFIX/bin to
// PREFIX/share/paxmere (platform/linux/CMakeLists.txt).
#ifndef PAXMERE_DATA_FROM_BIN
#define PAXMERE_DATA_FROM_BIN "../share/paxmere"
#endif

constexpr char kSamplesCopied[] = ".paxmere-samples";
constexpr std::string_view kPort = "--port=";
constexpr int kDefaultPort = 8437;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a dangling symbolic link counts as existing and no sample is
// copied over it.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The names of the samples copied before, one a line.
std::set<std::string> CopiedBefore(const std::string& dir) {
  std::set<std::string> names;
  std::ifstream in(dir + "/" + kSamplesCopied);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

}  // namespace

std::string InstalledDataDir() {
  std::error_code failed;
  std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return "";
  // With the default suffix, /usr/bin/paxmere gives /usr/bin/../share/paxmere, normalised to
  // /usr/share/paxmere. The link in /proc holds the program's full path, so the result does not
  // depend on the working directory and still holds after a chdir.
  std::filesystem::path data =
      (self.parent_path() / PAXMERE_DATA_FROM_BIN).lexically_normal();
  return IsDirectory(data) ? data.string() : "";
}

std::string TrainingDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/paxmere";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share/paxmere";
  }
  return "";
}

bool EnterTrainingDir(const std::string& dataDir, const std::string& name,
                      std::string* entered, std::string* error) {
  entered->clear();
  if (dataDir.empty() || name.empty() || Exists(name + ".CFG")) return true;
  std::string dir = TrainingDir();
  if (dir.empty()) {
    *error = "no training directory: neither XDG_DATA_HOME nor HOME is set";
    return false;
  }
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  // A failed create_directories skips the chdir, so errno is read only when chdir has set it.
  if (failed || chdir(dir.c_str()) != 0) {
    *error = dir + ": " + (failed ? failed.message() : std::strerror(errno));
    return false;
  }
  *entered = dir;
  // From here on relative names mean the training directory, so dataDir must be absolute to be
  // found still. The list is read before it is opened for appending.
  std::set<std::string> copied = CopiedBefore(".");
  std::ofstream record(kSamplesCopied, std::ios::app);
  std::filesystem::directory_iterator samples(dataDir, failed);
  for (; !failed && samples != std::filesystem::directory_iterator();
       samples.increment(failed)) {
    if (!samples->is_regular_file(failed)) continue;
    std::string sample = samples->path().filename().string();
    if (copied.count(sample) != 0) continue;
    // A file of the user's own of that name stays as it is.
    std::error_code copyFailed;
    if (!Exists(sample)) {
      std::filesystem::copy_file(samples->path(), sample, copyFailed);
    }
    // Also recorded when the user's own file kept the sample out, so deleting that file later does
    // not bring the sample in; a failed copy goes unrecorded.
    if (!copyFailed) record << sample << '\n';
  }
  return true;
}

bool IsWebCommand(const std::vector<std::string>& args) {
  return !args.empty() && args[0] == "--web";
}

int ServeWebSite(const std::vector<std::string>& args) {
  int port = kDefaultPort;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    int value = 0;
    const char* end = arg.data() + arg.size();
    if (arg.starts_with(kPort)) {
      auto [rest, failure] =
          std::from_chars(arg.data() + kPort.size(), end, value);
      // The whole text must be a number: 80x stops before end, 70000 parses but is out of range,
      // and an empty value is a parse error.
      if (failure == std::errc() && rest == end && value >= 1 &&
          value <= 65535) {
        port = value;
        continue;
      }
      std::fprintf(stderr,
                   "paxmere: --port takes a port number from 1 to 65535, "
                   "not '%s'\nTry 'paxmere --help'.\n",
                   args[i].c_str() + kPort.size());
      return 2;
    }
    std::fprintf(stderr,
                 "paxmere: --web takes only --port=N, not '%s'\n"
                 "Try 'paxmere --help'.\n",
                 args[i].c_str());
    return 2;
  }
  std::string data = InstalledDataDir();
  std::string site = data.empty() ? "" : data + "/web";
  if (site.empty() || !Exists(site + "/index.html")) {
    std::fprintf(stderr,
                 "paxmere: no browser site is installed beside this program "
                 "(the Debian package has it in /usr/share/paxmere/web; "
                 "scripts/run --web builds and serves one)\n");
    return 1;
  }
  std::string portText = std::to_string(port);
  std::printf(
      "Paxmere in the browser: http://127.0.0.1:%d/ (Ctrl-C stops "
      "the server)\n",
      port);
  // exec discards whatever stdio still buffers, so the address line must go out first.
  std::fflush(stdout);
  execlp("python3", "python3", "-m", "http.server", portText.c_str(), "--bind",
         "127.0.0.1", "--directory", site.c_str(), static_cast<char*>(nullptr));
  // Reached only when exec failed; on success the server has replaced this process.
  std::fprintf(stderr, "paxmere: cannot start python3's http.server: %s\n",
               std::strerror(errno));
  return 1;
}

}  // namespace paxmere
