// The keyer's hand-timed modes, stepped by KeyerTick while one is in
// force: a bug, whose dot lever makes automatic dots at the keyer's timing
// and whose dash lever is a straight key beside it (it sounds the moment
// it closes, an automatic dot's mark or space cut short, and the dots
// resume a full space after it opens), and a straight key, one contact
// (the dot line) that sounds while closed. The tone and the keying line
// follow the contacts at tick boundaries; the marks and silences go to the
// MarkDecoder (mark_decoder.h) every tick, and its events are posted.

#ifndef PAXMERE_KEYER_HAND_TIMED_MODES_H_
#define PAXMERE_KEYER_HAND_TIMED_MODES_H_

#include "keyer/keyer.h"
#include "platform/platform.h"

namespace paxmere {

// One state step of keyer in its hand-timed mode, with the contacts of
// this tick (after the wiring swap).
void HandTimedModeTick(KeyerRecord& keyer, bool dot, bool dash)
    REQUIRES(tickExcluded);

// The keyer takes up a hand-timed mode: the decoder starts afresh.
void RestartMarkDecoder(const KeyerRecord& keyer) REQUIRES(tickExcluded);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_HAND_TIMED_MODES_H_
