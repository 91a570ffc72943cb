/*
 * Turns the key's state, given tick by tick, into events: a mark is classed in the first tick
 * after release, and the silence counted from there ends the letter and then the word.
 */
#include "keyer/fixed_mark_decoder.h"

#include "keyer/event_queue.h"

namespace paxmere {

void FixedMarkDecoder::Restart(const KeyerRecord&) {
  down_ = false;
  inLetter_ = false;
  inWord_ = false;
  markTicks_ = 0;
  silentTicks_ = 0;
}

void FixedMarkDecoder::Tick(bool keyDown, bool automatic,
                            const KeyerRecord& keyer, DecodedEvents* events) {
  if (keyDown) {
    if (!down_) markTicks_ = 0;
    ++markTicks_;
    down_ = true;
    // Kept for the release tick, where the mark is classed.
    automatic_ = automatic;
    return;
  }
  // With a dot of 10 and a dash of 30 ticks, a hand-timed mark of 19 is a dot and one of 20 a
  // dash.
  if (down_) {
    // Twice the mark against dot plus dash: halfway between the two.
    bool dash = !automatic_ &&
                2 * markTicks_ >= uint32_t{keyer.dotTicks} + keyer.dashTicks;
    events->Add(dash ? Dash : Dot);
    down_ = false;
    inLetter_ = true;
    inWord_ = true;
    silentTicks_ = 0;
    return;
  }
  if (silentTicks_ < UINT32_MAX) ++silentTicks_;
  uint32_t letterEnd = uint32_t{keyer.spaceTicks} + keyer.letterWaitTicks;
  if (inLetter_ && silentTicks_ >= letterEnd) {
    events->Add(LetterEnd);
    inLetter_ = false;
  } else if (inWord_ && !inLetter_ &&
             silentTicks_ >= letterEnd + keyer.wordWaitTicks) {
    events->Add(WordGap);
    inWord_ = false;
  }
}

}  // namespace paxmere
