/*
 * Fills the whole memory with the guard pattern once, then blanks only the screen in the middle,
 * so a guard byte that differs later reveals a stray write.
 */
#include "platform/sim/guarded_machine_testutil.h"

#include <algorithm>

namespace paxmere {

GuardedMachine::GuardedMachine() {
  memory_.fill(kGuardByte);
  Blank();
}

void GuardedMachine::SetTextMode(int mode) {
  SimPlatform::SetTextMode(mode);
  Blank();
}

bool GuardedMachine::GuardsIntact() const {
  auto intact = [](auto first, auto last) {
    return std::all_of(first, last, [](uint8_t b) { return b == kGuardByte; });
  };
  return intact(memory_.begin(), memory_.begin() + kGuard) &&
         intact(memory_.end() - kGuard, memory_.end());
}

void GuardedMachine::Blank() {
  uint8_t* video = VideoMemory();
  // Each cell is a character byte, then its attribute, here light grey on black.
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = ' ';
    video[i + 1] = 0x07;
  }
}

}  // namespace paxmere
