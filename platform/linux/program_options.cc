#include "platform/linux/program_options.h"

#include <jack/jack.h>

#include <charconv>
#include <cstring>

namespace paxmere {

namespace {

// The longest client name a JACK server takes, in bytes. The size that
// jack_client_name_size() gives counts the final NUL, and yet JACK 2's
// server refuses a name of that size less one (64 bytes of 65); PortAudio
// refuses one longer than the size and opens as "PortAudio" instead.
int LongestJackName() { return jack_client_name_size() - 2; }

struct Parser {
  const OptionSet& set;
  ProgramOptions* options;
  std::string* error;
  bool paddleGiven = false;
  bool comGiven = false;

  bool Fail(const std::string& message) {
    *error = message;
    return false;
  }

  bool Path(const std::string& name, const std::string& value,
            std::string* path) {
    if (value.empty()) return Fail("option --" + name + " needs a device path");
    *path = value;
    comGiven = true;
    return true;
  }

  bool Paddle(const std::string& value) {
    // compare looks at no more than the first five characters and copes with shorter values, so
    // "mid" and "midifoot" both simply fail to match.
    bool midi = value == "midi" || value.compare(0, 5, "midi:") == 0;
    bool keyboard = value == "keyboard" && set.keyboard;
    if (value != "serial" && !keyboard && !midi) {
      return Fail(std::string("--paddle takes ") +
                  (set.keyboard ? "serial, keyboard" : "serial") +
                  " or midi[:PORT], not '" + value + "'");
    }
    // Without this check an empty port would end up the same as plain "midi", which asks for the
    // list of inputs.
    if (value == "midi:") {
      return Fail(
          "--paddle=midi: names no MIDI input; --paddle=midi lists "
          "them");
    }
    // All three fields are written together, so a later --paddle fully replaces an earlier one:
    // midi:x followed by serial leaves midiPort empty.
    options->keyboardPaddle = value == "keyboard";
    options->midiPaddle = midi;
    options->midiPort = midi && value.size() > 5 ? value.substr(5) : "";
    paddleGiven = true;
    return true;
  }

  bool Audio(const std::string& value) {
    const struct {
      const char* name;
      bool audio;
      SoundApi api;
    } kChoices[] = {{"default", true, SoundApi::kAny},
                    {"jack", true, SoundApi::kJack},
                    {"alsa", true, SoundApi::kAlsa},
                    {"none", false, SoundApi::kAny}};
    for (const auto& choice : kChoices) {
      if (value != choice.name) continue;
      options->audio = choice.audio;
      options->soundApi = choice.api;
      return true;
    }
    return Fail("--audio takes jack, alsa, default or none, not '" + value +
                "'");
  }

  bool Seed(const std::string& value) {
    uint32_t seed = 0;
    const char* end = value.data() + value.size();
    // from_chars stops at the first character that is no digit and reports overflow: "12x" leaves
    // rest at the x, short of end, and 4294967296 sets failure.
    auto [rest, failure] = std::from_chars(value.data(), end, seed);
    if (value.empty() || value[0] < '0' || value[0] > '9' ||
        failure != std::errc() || rest != end) {
      return Fail("--seed takes a whole number from 0 to 4294967295, not '" +
                  value + "'");
    }
    options->seed = seed;
    return true;
  }

  bool JackName(const std::string& value) {
    if (value.empty()) return Fail("option --jack-name needs a name");
    int longest = LongestJackName();
    if (value.size() > static_cast<size_t>(longest)) {
      return Fail("--jack-name takes at most " + std::to_string(longest) +
                  " bytes, JACK's limit for a client name, not " +
                  std::to_string(value.size()));
    }
    options->jackName = value;
    return true;
  }

  bool Net(const std::string& value) {
    for (const char* scheme : {"nats://", "tls://", "ws://", "wss://"}) {
      if (value.rfind(scheme, 0) == 0 && value.size() > std::strlen(scheme) &&
          value.size() <= 255) {
        options->net = value;
        return true;
      }
    }
    return Fail(
        "--net takes a server's URL (nats://, tls://, ws:// or "
        "wss://, 255 characters at most), not '" +
        value + "'");
  }

  bool NetFile(const std::string& name, const std::string& value,
               std::string* file) {
    if (value.empty()) return Fail("option --" + name + " needs a file");
    *file = value;
    return true;
  }

  // One option, without its leading "--".
  bool Option(const std::string& text) {
    size_t eq = text.find('=');
    std::string name = text.substr(0, eq);
    bool hasValue = eq != std::string::npos;
    std::string value = hasValue ? text.substr(eq + 1) : "";
    bool takesValue = name == "com1" || name == "com2" || name == "paddle" ||
                      name == "audio" || name == "jack-name" ||
                      name == "lines" || name == "seed" || name == "net" ||
                      name == "net-token" || name == "net-ca";
    bool known =
        name == "help" || name == "version" || name == "com1" ||
        (name == "com2" && set.com2) || (name == "paddle" && set.paddle) ||
        (name == "audio" && set.audio) || (name == "jack-name" && set.audio) ||
        ((name == "lamp" || name == "no-lamp") && set.audio) ||
        (name == "verbose" && set.verbose) || (name == "lines" && set.lines) ||
        (name == "seed" && set.seed) ||
        ((name == "extended" || name == "classic") && set.extended) ||
        ((name == "net" || name == "net-token" || name == "net-ca") && set.net);
    if (!known) return Fail("unknown option --" + name);
    if (takesValue && !hasValue) {
      return Fail("option --" + name + " needs a value: --" + name + "=...");
    }
    if (!takesValue && hasValue) {
      return Fail("option --" + name + " takes no value");
    }
    if (name == "help") options->help = true;
    if (name == "version") options->version = true;
    if (name == "verbose") options->verbose = true;
    if (name == "lamp" || name == "no-lamp") {
      options->lamp = name == "lamp";
      options->noLamp = name == "no-lamp";
    }
    if (name == "extended") options->extended = true;
    if (name == "classic") options->extended = false;
    if (name == "com1") return Path(name, value, &options->com1);
    if (name == "com2") return Path(name, value, &options->com2);
    if (name == "paddle") return Paddle(value);
    if (name == "audio") return Audio(value);
    if (name == "lines") return ParsePaddleLines(value, &options->lines, error);
    if (name == "seed") return Seed(value);
    if (name == "jack-name") return JackName(value);
    if (name == "net") return Net(value);
    if (name == "net-token") return NetFile(name, value, &options->netToken);
    if (name == "net-ca") return NetFile(name, value, &options->netCa);
    return true;
  }
};

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, const OptionSet& set,
                  ProgramOptions* options, std::string* error) {
  *options = ProgramOptions();
  Parser parser{set, options, error};
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // Steps past the "--" itself, so that it does not become a positional argument.
      ++i;
      break;
    }
    // Needs its own test, because the check for a leading "--" below would end the options here.
    if (arg == "-h") {
      options->help = true;
      continue;
    }
    // The first argument that is not an option ends the options: what
    // follows belongs to the program, whatever it looks like.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) break;
    if (!parser.Option(arg.substr(2))) return false;
  }
  options->positional.assign(args.begin() + i, args.end());
  // Decided after the loop so that order does not matter: --com1 alone turns the keyboard off, but
  // --paddle=keyboard keeps it on whether it comes before or after --com1.
  if (!parser.paddleGiven && parser.comGiven) options->keyboardPaddle = false;
  return true;
}

}  // namespace paxmere
