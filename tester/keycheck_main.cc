// keycheck: the paddle line tester on the real machine. Reads its options,
// takes the terminal and runs the tester on the first serial port.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/linux/linux_platform.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/program_options.h"
#include "platform/linux/version.h"
#include "tester/keycheck.h"

namespace {

// Nothing ties this text to the OptionSet in main, so a change to the accepted options has to be
// made in both places.
const char kUsage[] =
    "Usage: keycheck [OPTION]...\n"
    "Checks the wiring of a paddle on the first serial port: shows Dot and\n"
    "Dash while the dot contact (RI) and the dash contact (DCD) are closed.\n"
    "Any key ends it.\n"
    "\n"
    "  --com1=PATH  device of the first port (default /dev/ttyS0; a USB\n"
    "               adapter is usually /dev/ttyUSB0)\n"
    "  --lines=DOT,DASH\n"
    "               the lines Dot and Dash follow, two of RI, DCD, DSR and\n"
    "               CTS (default RI,DCD)\n"
    "  --verbose    at the end, say which lines followed a contact: the\n"
    "               lines the adapter has\n"
    "  --paddle=midi[:PORT]\n"
    "               check a paddle on the MIDI input PORT (its number or\n"
    "               name) instead: Dot for note 1 (and the straight key's\n"
    "               note 0), Dash for note 2; without PORT, list the inputs\n"
    "  -h, --help   show this help and end\n"
    "  --version    show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const paxmere::OptionSet set{.com2 = false,
                               .keyboard = false,
                               .audio = false,
                               .verbose = true,
                               .lines = true,
                               .seed = false,
                               .extended = false};
  paxmere::ProgramOptions options;
  std::string error;
  if (!paxmere::ParseOptions(args, set, &options, &error)) {
    std::fprintf(stderr, "keycheck: %s\nTry 'keycheck --help'.\n",
                 error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("keycheck %s\n", paxmere::kVersion);
    return 0;
  }
  if (!options.positional.empty()) {
    std::fprintf(stderr, "keycheck: takes no arguments\n");
    return 2;
  }
  if (options.midiPaddle && options.midiPort.empty()) {
    paxmere::PrintMidiInputs();
    return 0;
  }
  paxmere::LinuxConfig config = paxmere::ConfigFromOptions(options);
  config.programName = "keycheck";
  // The paddle it checks is wired to a serial port or a MIDI input, and
  // the check is silent.
  config.keyboardPaddle = false;
  config.audio = false;
  paxmere::LinuxPlatform platform(config);
  paxmere::SetHost(&platform);
  // A device that is not there would show both contacts closed; it is
  // refused while the console is still the user's.
  if (!platform.OpenSerialPort(0x300, &error)) {
    std::fprintf(stderr, "keycheck: %s\n", error.c_str());
    return 1;
  }
  if (!platform.StartScreen(&error)) {
    std::fprintf(stderr, "keycheck: no screen: %s\n", error.c_str());
    return 1;
  }
  platform.Start();
  paxmere::KeycheckMain();
}
