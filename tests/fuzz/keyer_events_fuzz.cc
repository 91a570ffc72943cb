// Fuzz target: the character reader fed an arbitrary stream of keyer
// events, in any order and amount, as fast as the queue takes them. Each
// input byte is one event (its low two bits); its high bit asks the next
// read to mark a word gap with a blank.

#include <cstddef>
#include <cstdint>

#include "app/settings/sim_machine_testutil.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "platform/sim/sim_platform.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void Decode(const uint8_t* data, size_t size) {
  SimMachine machine;
  SimPlatform& sim = machine.sim();
  size_t next = 0;
  // Posts what the queue takes at each tick; once everything is posted and
  // taken the program ends.
  sim.SetOperator([&](uint64_t) {
    {
      TickExclusion exclusion;
      while (next < size && PendingEvents() < kEventSlots) {
        PostEvent(static_cast<uint8_t>((data[next++] & 3) + 1));
      }
    }
    if (next == size && PendingEvents() == 0) Host().EndProgram(0);
  });
  sim.Run([&] {
    for (;;) {
      bool wantSpace = next < size && (data[next] & 0x80) != 0;
      ShortString text;
      ReadKeyedText(text, wantSpace);
      FuzzCheck(text.size() <= 11, "a letter is a label and a blank at most");
      FuzzCheck(text.size() <= 1 || text[0] != ' ' || text[1] != ' ',
                "one blank at most before a letter");
    }
  });
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Decode(data, size);
  return 0;
}
