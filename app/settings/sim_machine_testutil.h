// The simulated machine that the tests, fuzz targets, soaks and benchmarks
// of the trainer and its rooms run on: a simulated platform installed as
// the host for the object's lifetime, and every module below the trainer
// put back as a program finds it, from the keyer's wiring up to the
// sender, so that nothing a test or run leaves behind reaches the next.
// Its files are the platform's own in memory, unless it is given others
// (SimPlatform::UseFiles). The trainer's own state is no module's: a test
// builds it fresh, a Trainer or the pieces it needs. It sits in the lowest
// room so that every room's tests can take it; the tests of the layers
// below use their layer's Reset...Modules with a ScopedHost instead.

#ifndef PAXMERE_APP_SETTINGS_SIM_MACHINE_TESTUTIL_H_
#define PAXMERE_APP_SETTINGS_SIM_MACHINE_TESTUTIL_H_

#include <memory>

#include "files/memory_files.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class SimMachine {
 public:
  SimMachine() : SimMachine(nullptr) {}
  // On platform, a simulated platform of the caller's with something of
  // its own (scripted random numbers, a guarded screen) that outlives the
  // machine; nullptr for a plain one of the machine's own.
  explicit SimMachine(SimPlatform* platform);
  // Takes the keyer out again if it is still installed.
  ~SimMachine();
  SimMachine(const SimMachine&) = delete;
  SimMachine& operator=(const SimMachine&) = delete;

  SimPlatform& sim() { return *sim_; }
  // The platform's own files.
  MemoryFiles& files() { return sim_->memoryFiles(); }

 private:
  std::unique_ptr<SimPlatform> own_;
  SimPlatform* sim_;
  ScopedHost host_;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SIM_MACHINE_TESTUTIL_H_
