/*
 * Puts the modules' shared state back to its starting values for each simulated machine, and
 * removes the keyer when the machine goes.
 */
#include "app/sim_machine_testutil.h"

#include "app/drill_log.h"
#include "app/main_menu.h"
#include "app/prompt_voice.h"
#include "app/qso_table.h"
#include "app/settings.h"
#include "keyer/keyer_port.h"
#include "morse/morse_testutil.h"

namespace paxmere {

namespace {

// The trainer's own modules, over everything below them.
void ResetAppModules() {
  ResetMorseModules();
  SetPromptVoice(Settings());
  mainMenu = Menu();
  mainMenuItem = 1;
  quitRequested = false;
}

}  // namespace

// Without a platform the machine makes and owns one; a given platform is only pointed to, and own_
// stays null.
SimMachine::SimMachine(SimPlatform* platform)
    : own_(platform == nullptr ? std::make_unique<SimPlatform>() : nullptr),
      sim_(platform == nullptr ? own_.get() : platform),
      host_(sim_) {
  ResetAppModules();
}

SimMachine::~SimMachine() { RemoveKeyer(); }

}  // namespace paxmere
