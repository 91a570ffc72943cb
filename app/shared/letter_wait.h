// The waits of the exercises that take keyed answers: for the first keyed
// event within a time, and for the next keyed letter within a patience
// that a word gap starts again. The Skill Drill's answers and the
// course's echoes wait through here.

#ifndef PAXMERE_APP_SHARED_LETTER_WAIT_H_
#define PAXMERE_APP_SHARED_LETTER_WAIT_H_

#include <cstdint>

namespace paxmere {

// Waits until a keyer event is queued (true) or TickCount() reaches ticks
// (false), polling the break key meanwhile.
bool WaitForEvent(int32_t ticks);

// Waits for the next keyed element: true when a Dot, Dash or LetterEnd is
// queued (and left queued), false when patienceTicks pass without one. A
// word gap is taken from the queue and the patience starts again.
bool WaitForLetter(int32_t patienceTicks);

}  // namespace paxmere

#endif  // PAXMERE_APP_SHARED_LETTER_WAIT_H_
