// The simulated machine of the tests that keep records (the drill's log,
// the QSO table) or stand on the rooms that do: the settings' machine
// (SettingsMachine), with the records put back as a program finds them as
// well.

#ifndef PAXMERE_APP_RECORDS_RECORDS_MACHINE_TESTUTIL_H_
#define PAXMERE_APP_RECORDS_RECORDS_MACHINE_TESTUTIL_H_

#include "app/settings/settings_machine_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class RecordsMachine : public SettingsMachine {
 public:
  RecordsMachine() : RecordsMachine(nullptr) {}
  // On platform as SettingsMachine is.
  explicit RecordsMachine(SimPlatform* platform);
};

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_RECORDS_MACHINE_TESTUTIL_H_
