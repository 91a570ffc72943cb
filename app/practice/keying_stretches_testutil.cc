/*
 * Lets a simulated operator key the pattern by watching the keying line, then turns the recorded
 * changes of that line into the distances between them.
 */
#include "app/practice/keying_stretches_testutil.h"

#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

std::vector<int> SimulatedStretches(const std::string& pattern) {
  SimMachine machine;
  SimPlatform& sim = machine.sim();
  InstallKeyer();
  Settings defaults;
  ApplyKeyerSettings(defaults.keyerSpeed, defaults.keyerPitch,
                     defaults.dashDotRatio, defaults.gapDotRatio);
  size_t next = 0;
  bool holding = false;
  sim.SetOperator([&](uint64_t) {
    bool on = !sim.keying().empty() && sim.keying().back().on;
    // A contact is let go only while the line is on, and the next closes only once it is off, so
    // ".-" gives four changes.
    if (holding && on) {
      holding = false;
      sim.SetContacts(false, false);
    } else if (!holding && !on && next < pattern.size()) {
      sim.SetContacts(pattern[next] == '.', pattern[next] == '-');
      ++next;
      holding = true;
    }
  });
  sim.Advance(2000);
  RemoveKeyer();
  std::vector<int> stretches;
  const auto& keying = sim.keying();
  // Starts at the second change, so four changes give three stretches and an empty record gives
  // none.
  for (size_t i = 1; i < keying.size(); ++i) {
    stretches.push_back(static_cast<int>(keying[i].tick - keying[i - 1].tick));
  }
  return stretches;
}

}  // namespace paxmere
