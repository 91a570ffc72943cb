#include "app/sim_machine_testutil.h"

#include "app/main_menu.h"
#include "app/shared/prompt_voice.h"
#include "dialogs/menu.h"

namespace paxmere {

SimMachine::SimMachine(SimPlatform* platform) : RecordsMachine(platform) {
  SetPromptVoice();
  mainMenu = Menu();
  mainMenuItem = 1;
  quitRequested = false;
}

}  // namespace paxmere
