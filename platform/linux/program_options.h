// The command line of the Linux programs, paxmere and keycheck: options of
// the form --name or --name=value, all before the positional arguments,
// which are handed to the program untouched (paxmere's configuration name
// and port number). Each entry point says which options it takes.

#ifndef PAXMERE_PLATFORM_LINUX_PROGRAM_OPTIONS_H_
#define PAXMERE_PLATFORM_LINUX_PROGRAM_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/sidetone.h"
#include "platform/paddle_lines.h"

namespace paxmere {

// The options a program takes, besides --help (or -h) and --version.
struct OptionSet {
  bool com2 = true;      // --com2=PATH
  bool paddle = true;    // --paddle=serial|keyboard|midi[:PORT]
  bool keyboard = true;  // of those, --paddle=keyboard
  bool audio = true;     // --audio=..., --jack-name, --lamp, --no-lamp
  bool verbose = true;   // --verbose
  bool lines = true;     // --lines=DOT,DASH
  bool seed = true;      // --seed=N
  bool extended = true;  // --extended, --classic
  bool net = true;       // --net=URL
};

struct ProgramOptions {
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  // The paddle is the keyboard unless --paddle=serial or a --com option
  // says otherwise, so that a machine without a serial paddle runs at once.
  bool keyboardPaddle = true;
  // --paddle=midi[:PORT]: the paddle is on a MIDI input; without a PORT
  // the program lists the inputs instead of running.
  bool midiPaddle = false;
  std::string midiPort;
  bool audio = true;
  SoundApi soundApi = SoundApi::kAny;
  std::string jackName = Sidetone::kJackClientName;  // --jack-name=NAME
  bool lamp = false;                                 // --lamp
  // --no-lamp: no lamp where the sound system cannot be opened either
  // (the last of --lamp and --no-lamp counts).
  bool noLamp = false;
  bool verbose = false;
  // The serial lines the paddle's contacts are wired to.
  PaddleLines lines;
  // --seed=N, 0 to 4294967295: the random numbers a run starts from.
  std::optional<uint32_t> seed;
  // --extended (true) or --classic (false), the last one given: the
  // trainer's extended switch for this run and its settings file; none
  // leaves the file's.
  std::optional<bool> extended;
  // --net=URL: the server "On the air" joins in this run (nats://,
  // tls://, ws:// or wss://), in place of its setting.
  std::string net;
  // --net-token=FILE: the token a server that asks for one takes, read
  // from the first line of FILE when the exercise joins.
  std::string netToken;
  // --net-ca=FILE: the certificate authorities (PEM) a tls:// server's
  // certificate is verified against, besides the system's trust store.
  std::string netCa;
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;
};

// Parses args (without the program name). False with a message for the
// user when an option is unknown or malformed.
bool ParseOptions(const std::vector<std::string>& args, const OptionSet& set,
                  ProgramOptions* options, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_PROGRAM_OPTIONS_H_
