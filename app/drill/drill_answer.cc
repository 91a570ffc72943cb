/*
 * Collects keyed letters into a copy until a pause outlasts the patience, adding up the answer
 * time on the way. Four E in a row empty the copy, and what is keyed next replaces it.
 */
#include "app/drill/drill_answer.h"

#include "keyer/event_queue.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// "EEEE" keyed as separate letters erases the copy.
constexpr int kCorrectionRun = 4;

int TrailingEs(const ShortString& copy) {
  int run = 0;
  while (run < copy.size() && copy[copy.size() - 1 - run] == 'E') ++run;
  return run;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void StripCorrectionPrefix(ShortString* copy) {
  // The test repeats after each cut: "EEQ5AB" becomes "EQ5AB", then stops as 5 has moved to third
  // place.
  while (copy->size() >= 3 && (*copy)[0] == 'E' && !IsDigit((*copy)[2])) {
    copy->Erase(0, 1);
  }
}

ShortString TakeCopy(int32_t delayTicks, int32_t patienceTicks,
                     uint32_t* answerTicks) {
  ShortString copy;
  if (!WaitForEvent(delayTicks)) return copy;
  bool corrected = false;
  for (;;) {
    *answerTicks += TickCount();
    // Leaving here skips the next addition, so the closing patience is not counted as answer time.
    if (!WaitForLetter(patienceTicks)) break;
    ShortString piece;
    ReadKeyedText(piece, false);
    copy += piece;
    if (TrailingEs(copy) >= kCorrectionRun) {
      copy = ShortString();
      corrected = true;
    }
  }
  // Without a correction a leading E is part of the answer: "EQZ1AB" stays whole.
  if (corrected) StripCorrectionPrefix(&copy);
  return copy;
}

}  // namespace paxmere
