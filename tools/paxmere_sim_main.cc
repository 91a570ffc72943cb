// paxmere-sim SCRIPT [ARG...]: runs the trainer on the simulated platform
// in virtual time, with ARG... as its command line, while a simulated
// operator follows SCRIPT. Of the trainer's own options it takes --seed=N,
// --extended and --classic before the other arguments, as paxmere does.
// Exit status 0 when every line held, 1 when one failed, 2 when the script
// cannot be read (it is no regular file, or one of more than 1 MiB) or
// parsed. The trainer's files are those of the current directory, as for
// a run of paxmere itself.

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "app/paxmere.h"
#include "files/directory_files.h"
#include "files/posix_reader.h"
#include "tools/script_runner.h"
#include "tools/sim_script.h"

namespace {

constexpr std::string_view kSeed = "--seed=";
// Far above any script written by hand or made by a test.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Takes the leading --seed=N, --extended and --classic off args into
// options; false for a seed that is no whole number from 0 to 4294967295.
bool TakeTrainerOptions(std::vector<std::string>* args,
                        paxmere::TrainerOptions* options) {
  for (; !args->empty(); args->erase(args->begin())) {
    if (args->front() == "--extended" || args->front() == "--classic") {
      options->extended = args->front() == "--extended";
      continue;
    }
    if (!args->front().starts_with(kSeed)) break;
    std::string_view value =
        std::string_view(args->front()).substr(kSeed.size());
    uint32_t seed = 0;
    const char* end = value.data() + value.size();
    auto [rest, failure] = std::from_chars(value.data(), end, seed);
    if (value.empty() || value[0] < '0' || value[0] > '9' ||
        failure != std::errc() || rest != end) {
      return false;
    }
    options->drillSeed = seed;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: paxmere-sim SCRIPT [ARG...]\n";
    return 2;
  }
  // Read as the trainer reads its files, so that a directory, a device or
  // a FIFO given for the script is refused at once rather than read as
  // empty, for ever or without end.
  std::string source, error;
  if (!paxmere::ReadAll(
          paxmere::PosixOpenFile(argv[1], kMaxScriptBytes, &error), &source,
          &error)) {
    std::cerr << "paxmere-sim: " << argv[1] << ": " << error << "\n";
    return 2;
  }
  paxmere::Script script;
  if (!paxmere::ParseScript(source, &script, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  paxmere::TrainerOptions options;
  if (!TakeTrainerOptions(&args, &options)) {
    std::cerr << "paxmere-sim: --seed takes a whole number from 0 to "
                 "4294967295\n";
    return 2;
  }
  paxmere::DirectoryFiles here;
  return paxmere::RunScript(
      script, args, [&options] { paxmere::PaxmereMain(options); }, here,
      std::cout, std::cerr);
}
