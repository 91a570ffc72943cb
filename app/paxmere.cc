#include "app/paxmere.h"

#include <cstdint>
#include <string>

#include "app/drill/skill_drill.h"
#include "app/main_menu.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/shared/exercise_window.h"
#include "app/shared/prompt_voice.h"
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

// The console attribute in force when the program started; put back at
// the end.
uint8_t savedTextAttribute = 0x07;
// The second argument once checked: "1" or "2".
ShortString portArgument;

void StartModules() {
  SetKeyerDefaults();
  SetColourScheme(true);
  BuildMorseTree();
  InitMessages();
  ResetSenderProgress();
  // Each run starts from the defaults, also when one process runs the
  // program more than once (the tests do).
  settings = Settings();
  mainMenu = Menu();
}

// A start-up failure: one console line, before anything is installed.
[[noreturn]] void Refuse(const ShortString& line) {
  Host().WriteConsoleLine(line.str());
  EndProgram(0);
}

void ReadCommandLine() {
  ShortString name = CommandArg(1);
  if (name.empty()) Refuse(Message(msgConfigNameMissing));
  // The file's name must hold its ".CFG" within the 255 bytes a name may
  // have, or the trainer would read and write some other file.
  if (name.size() > ShortString::kCapacity - 4) {
    Refuse(Message(msgConfigNameTooLong));
  }
  configFileName = name + ".CFG";

  portArgument = CommandArg(2);
  if (portArgument == "2") {
    SetKeyerPort(kSecondPort);
  } else if (portArgument.empty() || portArgument == "1") {
    SetKeyerPort(kFirstPort);
    portArgument = "1";
  } else {
    Refuse(Message(msgIllegalPortNumber));
  }
}

// Leaving through the main menu. A save that fails is told on standard
// error once the screen is given back, with the file and the system's
// reason, and the end code says so to whoever started the trainer.
[[noreturn]] void SaveAndEnd() {
  std::string reason;
  bool saved = SaveSettings(&reason);
  ClearScreen();
  if (saved) EndProgram(0);
  Host().WriteErrorLine(Cp437ToUtf8(Message(msgSettingsNotSavedIn).view()) +
                        configFileName.str() + ": " + reason);
  EndProgram(1);
}

// Runs at every end once the keyer is installed: the timer, the speaker,
// the cursor and the colours go back to how the program found them.
void RestoreOnExit() {
  RemoveKeyer();
  Host().ToneOff();
  SetCursor(true);
  TextAttribute = savedTextAttribute;
  ClearScreen();
}

}  // namespace

void PaxmereMain(const TrainerOptions& options) {
  StartModules();
  givenDrillSeed = options.drillSeed;
  Host().ClearBreakFlag();
  settings.useColours = false;
  savedTextAttribute = TextAttribute;
  ReadCommandLine();
  if (!KeyerConnected()) {
    Refuse(Message(msgKeyerNotConnected) + " (port " + portArgument + ")");
  }

  // A save cut short by a crash or a kill in an earlier run left its
  // temporary file; the configuration itself is whole either way.
  Host().Files().RemoveLeftovers(configFileName.str());
  LoadSettings(false);
  if (options.extended) SetExtended(*options.extended);
  if (options.extendedChosen) options.extendedChosen(settings.extended);
  InitVideo();
  InstallKeyer();
  SetColourScheme(settings.useColours);
  SetCursor(false);
  SetPromptVoice();
  AddExitProcedure(RestoreOnExit);
  ApplyPaddleSettings();
  UsePromptVoice();
  ShowTitleBox();
  ShowStatusLine();
  SeedRandom();
  quitRequested = false;
  logFileNumber = 1;
  mainMenuItem = 1;
  RunMainMenu();
  SaveAndEnd();
}

}  // namespace paxmere
