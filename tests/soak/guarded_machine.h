// A simulated machine with its files in memory whose screen memory sits
// between two guard zones, so that a write outside the screen shows. The
// operator soak runs the whole trainer on it.

#ifndef PAXMERE_TESTS_SOAK_GUARDED_MACHINE_H_
#define PAXMERE_TESTS_SOAK_GUARDED_MACHINE_H_

#include <algorithm>
#include <array>
#include <cstdint>

#include "tests/fuzz/memory_machine.h"

namespace paxmere {

class GuardedMachine : public MemoryMachine {
 public:
  static constexpr int kGuard = 4096;
  static constexpr uint8_t kGuardByte = 0xA5;

  GuardedMachine() {
    memory_.fill(kGuardByte);
    Blank();
  }

  uint8_t* VideoMemory() override { return memory_.data() + kGuard; }
  void SetTextMode(int mode) override {
    SimPlatform::SetTextMode(mode);
    Blank();
  }

  // True while both guard zones hold what they were filled with.
  bool GuardsIntact() const {
    auto intact = [](auto first, auto last) {
      return std::all_of(first, last,
                         [](uint8_t b) { return b == kGuardByte; });
    };
    return intact(memory_.begin(), memory_.begin() + kGuard) &&
           intact(memory_.end() - kGuard, memory_.end());
  }

 private:
  void Blank() {
    uint8_t* video = VideoMemory();
    for (int i = 0; i < kVideoBytes; i += 2) {
      video[i] = ' ';
      video[i + 1] = 0x07;
    }
  }

  std::array<uint8_t, kVideoBytes + 2 * kGuard> memory_;
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_SOAK_GUARDED_MACHINE_H_
