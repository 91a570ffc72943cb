// The character reader's walk of the decoding tree, an event at a time:
// for what must not wait for a letter to end, the marks of "On the air"
// (the user's own from the keyer's trace, the others' from their
// decoders) read while the exercise goes on tick by tick.

#ifndef PAXMERE_APP_NETWORK_LETTER_WALK_H_
#define PAXMERE_APP_NETWORK_LETTER_WALK_H_

#include <cstdint>

#include "base/short_string.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"

namespace paxmere {

class LetterWalk {
 public:
  // One event: Dot, Dash, LetterEnd or WordGap. Returns what it completes
  // to be shown: the letter at a LetterEnd (EraseChar for six dots or
  // more, EndOfWorkChar for SK), a blank at a WordGap, else nothing.
  ShortString Take(uint8_t event);

 private:
  MorseNode* node_ = nullptr;
  ShortString letter_;
  int dotRun_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_LETTER_WALK_H_
