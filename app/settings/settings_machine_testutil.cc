/*
 * Installs a simulated platform, the caller's or its own, as host, then resets the modules' state;
 * the destructor's body takes the keyer out while that host is still installed.
 */
#include "app/settings/settings_machine_testutil.h"

#include "app/settings/settings.h"
#include "keyer/keyer_port.h"
#include "morse/morse_testutil.h"

namespace paxmere {

SettingsMachine::SettingsMachine(SimPlatform* platform)
    : own_(platform == nullptr ? std::make_unique<SimPlatform>() : nullptr),
      sim_(platform == nullptr ? own_.get() : platform),
      host_(sim_) {
  ResetMorseModules();
  settings = Settings();
  configFileName = ShortString();
}

SettingsMachine::~SettingsMachine() { RemoveKeyer(); }

}  // namespace paxmere
