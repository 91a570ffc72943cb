// The simulated machine that the tests of the trainer's rooms run on: a
// simulated platform installed as the host for the object's lifetime, and
// every module put back as a program finds it, from the keyer's wiring up
// to the trainer's settings, so that nothing a test or run leaves behind
// reaches the next. Its files are the platform's own in memory, unless it
// is given others (SimPlatform::UseFiles). A room above whose modules keep
// state puts them back in a machine of its own built on this one
// (RecordsMachine, and SimMachine for the whole trainer); the tests of the
// layers below use their layer's Reset...Modules with a ScopedHost instead.

#ifndef PAXMERE_APP_SETTINGS_SETTINGS_MACHINE_TESTUTIL_H_
#define PAXMERE_APP_SETTINGS_SETTINGS_MACHINE_TESTUTIL_H_

#include <memory>

#include "files/memory_files.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class SettingsMachine {
 public:
  SettingsMachine() : SettingsMachine(nullptr) {}
  // On platform, a simulated platform of the caller's with something of
  // its own (scripted random numbers, a guarded screen) that outlives the
  // machine; nullptr for a plain one of the machine's own.
  explicit SettingsMachine(SimPlatform* platform);
  // Takes the keyer out again if it is still installed.
  ~SettingsMachine();
  SettingsMachine(const SettingsMachine&) = delete;
  SettingsMachine& operator=(const SettingsMachine&) = delete;

  SimPlatform& sim() { return *sim_; }
  // The platform's own files.
  MemoryFiles& files() { return sim_->memoryFiles(); }

 private:
  std::unique_ptr<SimPlatform> own_;
  SimPlatform* sim_;
  ScopedHost host_;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SETTINGS_MACHINE_TESTUTIL_H_
