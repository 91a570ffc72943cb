// The simulated machine that the tests, fuzz targets, soaks and benchmarks
// of the whole trainer run on: the machine of the records
// (RecordsMachine), with the modules of the main program put back as a
// program finds them as well, so that every module of the program is.

#ifndef PAXMERE_APP_SIM_MACHINE_TESTUTIL_H_
#define PAXMERE_APP_SIM_MACHINE_TESTUTIL_H_

#include "app/records/records_machine_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class SimMachine : public RecordsMachine {
 public:
  SimMachine() : SimMachine(nullptr) {}
  // On platform as SettingsMachine is.
  explicit SimMachine(SimPlatform* platform);
};

}  // namespace paxmere

#endif  // PAXMERE_APP_SIM_MACHINE_TESTUTIL_H_
