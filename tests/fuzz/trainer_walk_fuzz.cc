// Fuzz target: the whole trainer in simulation, worked by an operator who
// keys what the input says: each byte is one letter (the menu keys, the
// item digits and SK most often, any code of the table now and then) and
// the pause after it. The configuration, QSO and reading files are the
// samples. Nothing may crash or write outside the screen; a run ends when
// the input is used up and the program is left alone for a minute.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/paxmere.h"
#include "app/settings/sim_machine_testutil.h"
#include "base/tick.h"
#include "files/memory_files.h"
#include "keyer/keyer.h"
#include "morse/morse_code.h"
#include "platform/sim/guarded_machine_testutil.h"
#include "tests/fuzz/fuzz_check_testutil.h"
#include "tools/script_hand.h"
#include "tools/sim_script.h"

namespace paxmere {
namespace {

constexpr uint64_t kTicksPerSecond = 1000000 / kTickMicroseconds;
constexpr int kStopped = 99;

// The letter of one input byte: the low 5 bits pick it, the top 3 the
// pause after it.
KeyedLetter LetterOf(uint8_t byte) {
  static const char* const kKeys[] = {"E", "T", "K", "I", "1", "2", "3",
                                      "4", "5", "6", "7", "0", "9", "N"};
  int pick = byte & 31;
  if (pick < 14) return {PatternOfText(kKeys[pick]), kKeys[pick]};
  if (pick == 14) return {"...-.-", "SK"};
  if (pick == 15) return {"......", "erase"};
  const MorseCode& code =
      DecodingTable()[(pick * 7 + (byte >> 5)) % kDecodingEntries];
  return {code.pattern, code.text};
}

MemoryFiles SampleFiles() {
  MemoryFiles files;
  for (const char* name : {"PAXMERE.QSO", "RAGCHEW.TXT"}) {
    std::ifstream in(std::string(PAXMERE_DATA_DIR) + "/" + name,
                     std::ios::binary);
    files.Put(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

void Walk(const uint8_t* data, size_t size) {
  static const MemoryFiles samples = SampleFiles();
  GuardedMachine machine;
  SimMachine simulation(&machine);
  machine.memoryFiles() = samples;
  machine.SetArgs({"FUZZ"});
  size_t next = 0;
  std::unique_ptr<ScriptHand> hand;
  uint64_t restUntil = kTicksPerSecond;  // the paddle rests at start-up
  uint64_t idleSince = 0;
  machine.SetOperator([&](uint64_t now) {
    if (hand) {
      if (hand->Step(KeyerSnapshot(), now) != ScriptHand::Progress::Busy) {
        hand.reset();
        idleSince = now;
      }
    } else if (now >= restUntil && next < size) {
      uint8_t byte = data[next++];
      hand = std::make_unique<ScriptHand>(
          std::vector<KeyedLetter>{LetterOf(byte)}, now);
      restUntil = now + (byte >> 5) * kTicksPerSecond;
    }
    ApplyHandContacts(hand.get(), machine);
    if (now % 64 == 0) {
      FuzzCheck(machine.GuardsIntact(),
                "nothing is written outside the screen");
    }
    if (!hand && next >= size && now - idleSince > 60 * kTicksPerSecond) {
      Host().EndProgram(kStopped);
    }
  });
  // Inputs of odd length walk the extended trainer's screens, the others
  // the classic one's.
  TrainerOptions options;
  options.extended = size % 2 == 1;
  int code = machine.Run([&options] { PaxmereMain(options); });
  FuzzCheck(code == 0 || code == kStopped, "the program ends as it should");
  FuzzCheck(machine.GuardsIntact(), "nothing is written outside the screen");
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 400) return 0;  // long enough to reach every screen
  paxmere::Walk(data, size);
  return 0;
}
