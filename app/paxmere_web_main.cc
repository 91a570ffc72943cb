// paxmere in the browser: the page (platform/web/web_page.js) passes the
// configuration name and its options as the command line; this checks
// them, builds the web platform and runs the trainer on it.

#include <emscripten.h>

#include <string>
#include <vector>

#include "app/paxmere.h"
#include "files/file_names.h"
#include "morse/typed_keying.h"
#include "platform/paddle_lines.h"
#include "platform/web/web_platform.h"

int main(int argc, char** argv) {
  paxmere::WebConfig config;
  paxmere::TrainerOptions options;
  std::string badLines;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--monochrome") {
      config.monochrome = true;
    } else if (arg == "--extended" || arg == "--classic") {
      // As on Linux, the last one given counts.
      options.extended = arg == "--extended";
    } else if (arg.starts_with("--net=")) {
      options.netServer = arg.substr(6);
    } else if (arg.starts_with("--lines=")) {
      if (!paxmere::ParsePaddleLines(arg.substr(8), &config.lines, &badLines)) {
        config.lines = {};
      }
    } else {
      config.args.push_back(arg);
    }
  }
  // The working directory is the one the browser keeps: a name that
  // reached beyond it would be lost with the page.
  std::string badName;
  if (!config.args.empty()) {
    const std::string& name = config.args[0];
    if (const char* fault = paxmere::FileNameFault(name, ".CFG")) {
      badName =
          "?cfg= takes the name of a settings file of the working "
          "directory, without its .CFG, not '" +
          name + "': the name " + fault;
    }
  }
  paxmere::WebPlatform platform(config);
  if (!badLines.empty() || !badName.empty()) {
    // As a bad option on Linux: the program does not start.
    for (const std::string& bad : {badLines, badName}) {
      if (!bad.empty()) platform.WriteErrorLine(bad);
    }
    platform.EndProgram(2);
  }
  // The keyboard's letters are keyed for the user, as on a terminal that
  // reports no key releases; the levers work beside them.
  paxmere::TypedKeying typed;
  platform.SetLetterKeyer(&typed);
  paxmere::SetHost(&platform);
  // The page's "Extended" box shows the switch as the run has it, which
  // the settings file decides where the address gives neither.
  options.extendedChosen = [](bool extended) {
    EM_ASM({ Module.paxmereExtendedChosen($0); }, extended);
  };
  paxmere::PaxmereMain(options);
}
