// A simulated platform whose screen memory sits between two guard zones,
// so that a write outside the screen shows. The operator soak and the fuzz
// target that walks the whole trainer run on it.

#ifndef PAXMERE_PLATFORM_SIM_GUARDED_MACHINE_TESTUTIL_H_
#define PAXMERE_PLATFORM_SIM_GUARDED_MACHINE_TESTUTIL_H_

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class GuardedMachine : public SimPlatform {
 public:
  static constexpr int kGuard = 4096;
  static constexpr uint8_t kGuardByte = 0xA5;

  GuardedMachine();

  uint8_t* VideoMemory() override { return memory_.data() + kGuard; }
  void SetTextMode(int mode) override;

  // True while both guard zones hold what they were filled with.
  bool GuardsIntact() const;

 private:
  void Blank();

  std::array<uint8_t, kVideoBytes + 2 * kGuard> memory_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SIM_GUARDED_MACHINE_TESTUTIL_H_
