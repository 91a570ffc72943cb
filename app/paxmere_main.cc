// paxmere: the trainer on the real machine. Reads its own options, builds
// the Linux platform and runs the trainer on it; or, asked to render,
// writes a text file as a Morse audio file.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/history/history_svg.h"
#include "app/paxmere.h"
#include "app/render/morse_render.h"
#include "app/render/render_options.h"
#include "files/directory_files.h"
#include "morse/typed_keying.h"
#include "platform/linux/installed_files.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/program_options.h"
#include "platform/linux/sound_file.h"
#include "platform/linux/version.h"

namespace {

// Adjacent literals join into one string, which main writes with fputs, so a percent sign here
// would need no doubling. The defaults it quotes are plain text: one changed in the code has to be
// changed here by hand.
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
    "                   (Enter keys K, Escape I, Down E, Up T, Ctrl-D SK,\n"
    "                   <AS> and the like the signs of several letters;\n"
    "                   the README's \"The keyboard as paddle\" lists them)\n"
    "  --paddle=midi[:PORT]\n"
    "                   the paddle is on the MIDI input PORT (its number or\n"
    "                   name): note 1 the dot lever, note 2 the dash lever,\n"
    "                   note 0 a straight key; without PORT, list the inputs\n"
    "  --lines=DOT,DASH the serial lines the contacts are wired to, two of\n"
    "                   RI, DCD, DSR and CTS (default RI,DCD; keycheck\n"
    "                   --verbose tells which an adapter has)\n"
    "  --audio=jack     the sidetone through a JACK server (PipeWire's too)\n"
    "  --audio=alsa     the sidetone on ALSA's default device (where\n"
    "                   PipeWire and PulseAudio take ALSA's programs)\n"
    "  --audio=default  JACK where a JACK server runs, else ALSA (the\n"
    "                   default)\n"
    "  --audio=none     no sidetone\n"
    "  --jack-name=NAME the sidetone's client name on a JACK server, at most\n"
    "                   63 bytes (default paxmere)\n"
    "  --lamp           a lamp in the bottom right corner lights while a tone\n"
    "                   sounds: the sidetone to see, for use without sound\n"
    "                   (the default where no sound system can be opened)\n"
    "  --no-lamp        no lamp where no sound system can be opened either\n"
    "  --seed=N         every Skill Drill run starts its random numbers from\n"
    "                   N (0 to 4294967295), so that it repeats its stations,\n"
    "                   speeds, fists and pitches: a detailed log names the\n"
    "                   seed of its run\n"
    "  --extended       the extended trainer, for this run and (saved with\n"
    "                   the settings) the next: keyer modes, fist report,\n"
    "                   effective speeds, band conditions, history and\n"
    "                   detailed log, each in the menus\n"
    "  --classic        the classic trainer, the extended one's settings\n"
    "                   kept but without effect (the default)\n"
    "  --net=URL        the server \"On the air\" joins in this run (nats://,\n"
    "                   tls://, ws:// or wss://), in place of its setting\n"
    "  --net-token=FILE the token for a server that asks for one, from the\n"
    "                   first line of FILE\n"
    "  --net-ca=FILE    the certificate authorities (PEM) a tls:// server is\n"
    "                   verified against, besides the system's trust store\n"
    "  --verbose        at the end, report tick, sound and port figures\n"
    "  -h, --help       show this help and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Or: paxmere --render=TEXTFILE --out=FILE [--speed=CPM] [--pitch=HZ]\n"
    "            [--fist=0..3] [--effective=CPM] [--seed=N]\n"
    "            [--qrn=0..10] [--qsb=0..100] [--qsb-rate=0..60]\n"
    "            [--qrm=0..100] [--spread=0..500]\n"
    "writes the text as Morse audio (the name of FILE ending in .wav,\n"
    ".flac, .ogg or .mp3), sent as reading practice sends it (speed 150\n"
    "characters a minute and 650 Hz unless given; fists 0 electronic, 1\n"
    "bug, 2 and 3 good and poor straight key; an effective speed for\n"
    "Farnsworth spacing), on a clean band unless given one: noise (QRN,\n"
    "level 10 as loud as the text), fading (QSB, a depth in percent and\n"
    "fades a minute), interference (QRM: the chance in 100 a line and the\n"
    "strength in percent of another signal 200 to 400 Hz off) and a spread\n"
    "of each line's pitch in Hz either way; 0 is off.\n"
    "\n"
    "Or: paxmere --web [--port=N]\n"
    "serves the installed browser edition on http://127.0.0.1:N/ (by\n"
    "default port 8437) until Ctrl-C.\n"
    "\n"
    "Or: paxmere --history-svg=FILE\n"
    "writes the history chart of the Skill Drill's and reading practice's\n"
    "runs, from PAXMERE.HST of the working directory, as the SVG picture\n"
    "FILE.\n";

// The = belongs to the prefix, so a bare --history-svg is not taken for this command and goes on
// to ParseOptions. The prefix's length, 14, is also where the file name starts.
constexpr std::string_view kHistorySvg = "--history-svg=";

// Looks through the whole command line, so that the option next to other arguments still counts as
// this command and gets HistorySvgCommand's own message.
bool IsHistorySvgCommand(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.starts_with(kHistorySvg)) return true;
  }
  return false;
}

// paxmere --history-svg: exit status 0 when the picture is written, 1 when
// the history cannot be read or the picture may not or could not be
// written, 2 for a bad command line.
int HistorySvgCommand(const std::vector<std::string>& args) {
  // An argument just as long as the prefix has an empty file name. The count is tested first, so
  // args[0] exists, and a lone argument is the one IsHistorySvgCommand matched, so cutting the
  // prefix off below is right.
  if (args.size() != 1 || args[0].size() == kHistorySvg.size()) {
    std::fprintf(stderr,
                 "paxmere: --history-svg=FILE takes the picture's name and "
                 "nothing else\nTry 'paxmere --help'.\n");
    return 2;
  }
  paxmere::DirectoryFiles files;
  std::string error;
  if (!paxmere::WriteHistorySvg(files, args[0].substr(kHistorySvg.size()),
                                &error)) {
    // The message goes in as an argument, not as the format, since a file name in it may hold a
    // percent sign.
    std::fprintf(stderr, "paxmere: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// paxmere --render: the text file as an audio file, with a progress line
// on a terminal. Exit status 0 when written, 1 when it may not or could
// not be, 2 for a bad command line.
int RenderCommand(const std::vector<std::string>& args) {
  paxmere::RenderRequest request;
  std::string error;
  if (!paxmere::ParseRenderRequest(args, &request, &error)) {
    std::fprintf(stderr, "paxmere: %s\nTry 'paxmere --help'.\n", error.c_str());
    return 2;
  }
  paxmere::DirectoryFiles files;
  std::string name;
  // Comes before SoundFile::Create, so a refused request ends before the output is opened. On
  // failure, name tells which file the error is about.
  if (!paxmere::CheckRender(files, request.textFile, request.outFile, &name,
                            &error)) {
    std::fprintf(stderr, "paxmere: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  std::unique_ptr<paxmere::SoundFile> out = paxmere::SoundFile::Create(
      request.outFile, request.settings.sampleRate, &error);
  if (!out) {
    std::fprintf(stderr, "paxmere: %s: %s\n", request.outFile.c_str(),
                 error.c_str());
    return 1;
  }
  // Progress goes to standard error, so that stream decides: redirected to a file, it gets no
  // carriage returns or escape codes.
  bool terminal = ::isatty(STDERR_FILENO) == 1;
  // Prints at line counts divisible by 20 and rewrites the same row: the carriage return goes back
  // to its start and no newline follows. 3725.9 s is cut to 3725 and shown as 1:02:05, from 3725 /
  // 3600, 3725 / 60 % 60 and 3725 % 60.
  auto progress = [terminal](int lines, double seconds) {
    if (!terminal || lines % 20 != 0) return;
    int s = static_cast<int>(seconds);
    std::fprintf(stderr, "\r%d lines, %d:%02d:%02d of audio", lines, s / 3600,
                 s / 60 % 60, s % 60);
  };
  bool rendered = paxmere::RenderMorse(
      files, request.textFile, request.settings, *out, progress, &error);
  // Wipes the progress row, on success as on failure, so that an error message or the shell's
  // prompt starts on an empty one.
  if (terminal) std::fputs("\r\033[K", stderr);
  if (!rendered) {
    // The audio file refused samples, or the text could not be read; the
    // old audio file stays either way.
    bool audioFailed = !out->error().empty();
    // audioFailed picks the name and the reason together, so that a write error is not blamed on
    // the text file.
    std::fprintf(stderr, "paxmere: %s: %s\n",
                 (audioFailed ? request.outFile : request.textFile).c_str(),
                 (audioFailed ? out->error() : error).c_str());
    return 1;
  }
  // Writing can still fail at the close, so status 0 waits for it.
  if (!out->Close(&error)) {
    std::fprintf(stderr, "paxmere: %s: %s\n", request.outFile.c_str(),
                 error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Sorts out what the command line asks for: the commands that end by themselves come first, then
// help, version and the MIDI inputs, and what is left runs the trainer. Exit status 2 stands for a
// command line that does not parse.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // These three get the raw arguments and are tried before ParseOptions; with more than one of
  // them given, the first in this order wins.
  if (paxmere::IsRenderCommand(args)) return RenderCommand(args);
  if (IsHistorySvgCommand(args)) return HistorySvgCommand(args);
  if (paxmere::IsWebCommand(args)) return paxmere::ServeWebSite(args);
  paxmere::ProgramOptions options;
  std::string error;
  if (!paxmere::ParseOptions(args, paxmere::OptionSet(), &options, &error)) {
    std::fprintf(stderr, "paxmere: %s\nTry 'paxmere --help'.\n", error.c_str());
    return 2;
  }
  // Help and version end before a directory is entered or the platform is built, and help wins
  // when both are given.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("paxmere %s\n", paxmere::kVersion);
    return 0;
  }
  if (options.midiPaddle && options.midiPort.empty()) {
    paxmere::PrintMidiInputs();
    return 0;
  }
  // Installed and without NAME.CFG here: the user's training directory.
  std::string entered;
  // A failure is only reported, and training goes on in the current directory. Without NAME the
  // call is skipped and entered stays empty, so neither line is printed.
  if (!options.positional.empty() &&
      !paxmere::EnterTrainingDir(paxmere::InstalledDataDir(),
                                 options.positional[0], &entered, &error)) {
    std::fprintf(stderr, "paxmere: %s; training in the current directory\n",
                 error.c_str());
  } else if (!entered.empty()) {
    std::fprintf(stderr, "paxmere: training in %s\n", entered.c_str());
  }
  // platform and typed are locals whose addresses are handed on below. They have to last as long
  // as the trainer runs, and PaxmereMain does not return to main.
  paxmere::LinuxPlatform platform(paxmere::ConfigFromOptions(options));
  // Keys what is typed where the terminal cannot hold the paddle's keys.
  paxmere::TypedKeying typed;
  platform.SetLetterKeyer(&typed);
  // PaxmereMain calls Host() almost at once, so the platform has to be set before it.
  paxmere::SetHost(&platform);
  platform.Start();
  paxmere::TrainerOptions trainer;
  // An option not given stays unset in TrainerOptions too, so without --extended or --classic the
  // switch in the settings file holds. extendedChosen is left empty, and PaxmereMain tests it
  // before calling.
  trainer.drillSeed = options.seed;
  trainer.extended = options.extended;
  trainer.netServer = options.net;
  trainer.netTokenFile = options.netToken;
  trainer.netCaFile = options.netCa;
  // Ends through EndProgram, so no return follows. NAME and PORT are not in trainer: PaxmereMain
  // asks CommandArg for them.
  paxmere::PaxmereMain(trainer);
}
