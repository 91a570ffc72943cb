// Fuzz target: the command line of the Linux programs from arbitrary
// arguments, one a line of the input, read with paxmere's options and
// with keycheck's. Either way a command line parses or is refused with a
// message. One that parses ends its options where the first argument
// that is no option stands, or after "--", and hands every argument from
// there on over untouched; it takes nothing that its program's options
// leave out, and what it takes is whole: device paths, a JACK name, two
// different paddle lines. keycheck's options are a part of paxmere's, so
// what keycheck takes paxmere takes the same way.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/linux/program_options.h"
#include "tests/fuzz/fuzz_args_testutil.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

// What tester/keycheck_main.cc gives: a serial or MIDI paddle on the
// first port, its lines, --verbose.
OptionSet KeycheckOptions() {
  OptionSet set;
  set.com2 = set.keyboard = set.audio = set.seed = set.extended = false;
  return set;
}

auto Fields(const ProgramOptions& o) {
  return std::tie(o.com1, o.com2, o.keyboardPaddle, o.midiPaddle, o.midiPort,
                  o.audio, o.soundApi, o.jackName, o.lamp, o.noLamp, o.verbose,
                  o.lines, o.seed, o.extended, o.help, o.version, o.positional);
}

bool LooksLikeOption(const std::string& arg) {
  return arg == "-h" || arg == "--" ||
         (arg.size() >= 3 && arg.starts_with("--"));
}

void CheckBoundary(const std::vector<std::string>& args,
                   const ProgramOptions& o) {
  FuzzCheck(o.positional.size() <= args.size() &&
                std::equal(o.positional.begin(), o.positional.end(),
                           args.end() - o.positional.size()),
            "the arguments after the options are handed over untouched");
  size_t first = args.size() - o.positional.size();
  bool ended = first > 0 && args[first - 1] == "--";
  size_t options = ended ? first - 1 : first;
  bool help = false, version = false;
  for (size_t i = 0; i < options; ++i) {
    FuzzCheck(LooksLikeOption(args[i]) && args[i] != "--",
              "every argument before the boundary is an option");
    help = help || args[i] == "-h" || args[i] == "--help";
    version = version || args[i] == "--version";
  }
  FuzzCheck(ended || first == args.size() || !LooksLikeOption(args[first]),
            "the options end at the first argument that is none");
  FuzzCheck(o.help == help && o.version == version,
            "--help, -h and --version count among the options only");
}

void CheckTaken(const OptionSet& set, const ProgramOptions& o) {
  const ProgramOptions defaults;
  FuzzCheck(!o.com1.empty() && !o.com2.empty(), "a port has a device path");
  FuzzCheck(set.com2 || o.com2 == defaults.com2, "--com2 only where taken");
  FuzzCheck(set.paddle || !o.midiPaddle, "--paddle only where taken");
  FuzzCheck(!(o.midiPaddle && o.keyboardPaddle), "one paddle at a time");
  FuzzCheck(o.midiPaddle || o.midiPort.empty(),
            "a MIDI port is a MIDI paddle's");
  FuzzCheck(!o.jackName.empty(), "the JACK client has a name");
  FuzzCheck(
      set.audio || (o.audio && o.soundApi == defaults.soundApi &&
                    o.jackName == defaults.jackName && !o.lamp && !o.noLamp),
      "the sound options only where taken");
  FuzzCheck(set.verbose || !o.verbose, "--verbose only where taken");
  FuzzCheck(LineName(o.lines.dot) != nullptr &&
                LineName(o.lines.dash) != nullptr &&
                o.lines.dot != o.lines.dash,
            "the paddle is on two different lines");
  FuzzCheck(set.lines || o.lines == defaults.lines, "--lines only where taken");
  FuzzCheck(set.seed || !o.seed, "--seed only where taken");
  FuzzCheck(set.extended || !o.extended,
            "--extended and --classic only where taken");
}

bool Parse(const std::vector<std::string>& args, const OptionSet& set,
           ProgramOptions* options) {
  std::string error;
  if (!ParseOptions(args, set, options, &error)) {
    FuzzCheck(!error.empty(), "a refusal says what is wrong");
    return false;
  }
  CheckBoundary(args, *options);
  CheckTaken(set, *options);
  return true;
}

void ParseBoth(const std::vector<std::string>& args) {
  ProgramOptions paxmere, keycheck;
  bool paxmereTakes = Parse(args, OptionSet(), &paxmere);
  if (Parse(args, KeycheckOptions(), &keycheck)) {
    FuzzCheck(paxmereTakes && Fields(paxmere) == Fields(keycheck),
              "paxmere takes what keycheck takes, the same way");
  }
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::ParseBoth(paxmere::FuzzArgs(data, size));
  return 0;
}
