/*
 * Installs a simulated platform as host, then resets the modules.
 */
#include "app/settings/sim_machine_testutil.h"

#include "keyer/keyer_port.h"
#include "morse/morse_testutil.h"

namespace paxmere {

SimMachine::SimMachine(SimPlatform* platform)
    : own_(platform == nullptr ? std::make_unique<SimPlatform>() : nullptr),
      sim_(platform == nullptr ? own_.get() : platform),
      host_(sim_) {
  ResetMorseModules();
}

// The body runs before host_ and own_ are destroyed, so the keyer goes while they still stand.
SimMachine::~SimMachine() { RemoveKeyer(); }

}  // namespace paxmere
