#include "app/paxmere.h"

#include <cstdint>
#include <string>

#include "app/drill/skill_drill.h"
#include "app/main_menu.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/shared/exercise_window.h"
#include "app/shared/prompt_voice.h"
#include "app/trainer.h"
#include "base/cp437.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "keyer/keyer_port.h"
#include "morse/morse_code.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The modules below the trainer, as a program finds them, also when one
// process runs the program more than once (the tests do); the trainer's
// own state is built afresh for each run.
void StartModules() {
  SetKeyerDefaults();
  SetColourScheme(true);
  BuildMorseTree();
  InitMessages();
  ResetSenderProgress();
}

// A start-up failure: one console line, before anything is installed.
[[noreturn]] void Refuse(const ShortString& line) {
  Host().WriteConsoleLine(line.str());
  EndProgram(0);
}

// Reads the command line: the configuration's name into trainer, and the
// keyer's port, whose argument it returns once checked, "1" or "2".
ShortString ReadCommandLine(Trainer& trainer) {
  ShortString name = CommandArg(1);
  if (name.empty()) Refuse(Message(msgConfigNameMissing));
  // The file's name must hold its ".CFG" within the 255 bytes a name may
  // have, or the trainer would read and write some other file.
  if (name.size() > ShortString::kCapacity - 4) {
    Refuse(Message(msgConfigNameTooLong));
  }
  trainer.configFileName = name + ".CFG";

  ShortString port = CommandArg(2);
  if (port == "2") {
    SetKeyerPort(kSecondPort);
  } else if (port.empty() || port == "1") {
    SetKeyerPort(kFirstPort);
    port = "1";
  } else {
    Refuse(Message(msgIllegalPortNumber));
  }
  return port;
}

// Leaving through the main menu. A save that fails is told on standard
// error once the screen is given back, with the file and the system's
// reason, and the end code says so to whoever started the trainer.
[[noreturn]] void SaveAndEnd(const Trainer& trainer) {
  std::string reason;
  bool saved = SaveSettings(trainer.settings, trainer.configFileName, &reason);
  ClearScreen();
  if (saved) EndProgram(0);
  Host().WriteErrorLine(Cp437ToUtf8(Message(msgSettingsNotSavedIn).view()) +
                        trainer.configFileName.str() + ": " + reason);
  EndProgram(1);
}

// Runs at every end once the keyer is installed: the timer, the speaker,
// the cursor and the colours (those in force when the program started) go
// back to how the program found them.
void RestoreOnExit(uint8_t savedTextAttribute) {
  RemoveKeyer();
  Host().ToneOff();
  SetCursor(true);
  TextAttribute = savedTextAttribute;
  ClearScreen();
}

}  // namespace

void PaxmereMain(const TrainerOptions& options) {
  Trainer trainer;
  PaxmereMain(trainer, options);
}

void PaxmereMain(Trainer& trainer, const TrainerOptions& options) {
  StartModules();
  trainer.givenDrillSeed = options.drillSeed;
  trainer.netServer = options.netServer;
  trainer.netTokenFile = options.netTokenFile;
  trainer.netCaFile = options.netCaFile;
  Host().ClearBreakFlag();
  uint8_t savedTextAttribute = TextAttribute;
  ShortString port = ReadCommandLine(trainer);
  if (!KeyerConnected()) {
    Refuse(Message(msgKeyerNotConnected) + " (port " + port + ")");
  }

  Settings& settings = trainer.settings;
  // A save cut short by a crash or a kill in an earlier run left its
  // temporary file; the configuration itself is whole either way.
  Host().Files().RemoveLeftovers(trainer.configFileName.str());
  LoadSettings(settings, trainer.configFileName, false);
  if (options.extended) SetExtended(settings, *options.extended);
  if (options.extendedChosen) options.extendedChosen(settings.extended);
  InitVideo();
  InstallKeyer();
  SetColourScheme(settings.useColours);
  SetCursor(false);
  trainer.promptVoice = PromptVoiceFor(settings);
  AddExitProcedure([savedTextAttribute] { RestoreOnExit(savedTextAttribute); });
  ApplyPaddleSettings(settings);
  UsePromptVoice(trainer.promptVoice);
  ShowTitleBox();
  ShowStatusLine();
  SeedRandom();
  RunMainMenu(trainer);
  SaveAndEnd(trainer);
}

}  // namespace paxmere
