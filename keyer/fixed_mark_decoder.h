// Decodes hand-timed keying at the keyer's own speed setting, with fixed
// thresholds: a mark is a dash from halfway between the keyer's dot and
// dash on, a silence ends the letter after the keyer's space and letter
// wait, the word after its word wait too (the times at which the automatic
// modes post LetterEnd and WordGap). The hand-timed modes use it until a
// decoder that follows the operator's speed is set (mark_decoder.h).

#ifndef PAXMERE_KEYER_FIXED_MARK_DECODER_H_
#define PAXMERE_KEYER_FIXED_MARK_DECODER_H_

#include <cstdint>

#include "keyer/mark_decoder.h"

namespace paxmere {

class FixedMarkDecoder : public MarkDecoder {
 public:
  void Restart(const KeyerRecord& keyer) override REQUIRES(tickExcluded);
  void Tick(bool keyDown, bool automatic, const KeyerRecord& keyer,
            DecodedEvents* events) override REQUIRES(tickExcluded);

 private:
  bool down_ = false;         // the key was down in the tick before
  bool automatic_ = false;    // that mark is an automatic dot
  bool inLetter_ = false;     // a mark since the last LetterEnd
  bool inWord_ = false;       // a mark since the last WordGap
  uint32_t markTicks_ = 0;    // of the mark under way
  uint32_t silentTicks_ = 0;  // since the tick in which the last mark ended
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_FIXED_MARK_DECODER_H_
