// paxmere: the trainer on the real machine. Reads its own options, builds
// the Linux platform and runs the trainer on it.

#include <cstdio>
#include <string>
#include <vector>

#include "app/paxmere.h"
#include "morse/typed_keying.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/program_options.h"
#include "platform/linux/version.h"

namespace {

const char kUsage[] =
    "Usage: paxmere [OPTION]... NAME [PORT]\n"
    "Morse code keying trainer for an iambic paddle.\n"
    "\n"
    "NAME is the settings file without its .CFG; PORT is 1 (the default)\n"
    "or 2, the serial port the paddle is on.\n"
    "\n"
    "  --com1=PATH      device of port 1 (default /dev/ttyS0)\n"
    "  --com2=PATH      device of port 2 (default /dev/ttyS1)\n"
    "  --paddle=serial  the paddle is on the serial port (the default once\n"
    "                   a --com option is given)\n"
    "  --paddle=keyboard\n"
    "                   the keyboard is the paddle (the default otherwise):\n"
    "                   Left and Right Ctrl, or [ and ], where the terminal\n"
    "                   reports key releases; else typed letters are keyed\n"
    "  --audio=jack     the sidetone through a JACK server (PipeWire's too)\n"
    "  --audio=alsa     the sidetone on ALSA's default device (where\n"
    "                   PipeWire and PulseAudio take ALSA's programs)\n"
    "  --audio=default  JACK where a JACK server runs, else ALSA (the\n"
    "                   default)\n"
    "  --audio=none     no sidetone\n"
    "  --jack-name=NAME the sidetone's client name on a JACK server (default\n"
    "                   paxmere)\n"
    "  --lamp           a lamp in the bottom right corner lights while a tone\n"
    "                   sounds: the sidetone to see, for use without sound\n"
    "  --verbose        at the end, report tick, sound and port figures\n"
    "  --help           show this help and end\n"
    "  --version        show the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  paxmere::ProgramOptions options;
  std::string error;
  if (!paxmere::ParseOptions(args, paxmere::OptionSet(), &options, &error)) {
    std::fprintf(stderr, "paxmere: %s\nTry 'paxmere --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("paxmere %s\n", paxmere::kVersion);
    return 0;
  }
  paxmere::LinuxConfig config;
  config.com1 = options.com1;
  config.com2 = options.com2;
  config.keyboardPaddle = options.keyboardPaddle;
  config.audio = options.audio;
  config.soundApi = options.soundApi;
  config.jackName = options.jackName;
  config.lamp = options.lamp;
  config.verbose = options.verbose;
  config.args = options.positional;
  paxmere::LinuxPlatform platform(config);
  // Keys what is typed where the terminal cannot hold the paddle's keys.
  paxmere::TypedKeying typed;
  platform.SetLetterKeyer(&typed);
  paxmere::SetHost(&platform);
  platform.Start();
  paxmere::PaxmereMain();
}
