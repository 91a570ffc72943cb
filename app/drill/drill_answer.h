// How the Skill Drill takes the user's answer to a call: it waits for the
// first keyed element within the delay between calls, then reads keyed
// characters until the patience runs out between two of them, times the
// answer, and applies the correction sign (four E in a row start the copy
// afresh). The drill's tries call it after each call sent.

#ifndef PAXMERE_APP_DRILL_DRILL_ANSWER_H_
#define PAXMERE_APP_DRILL_DRILL_ANSWER_H_

#include <cstdint>

#include "app/shared/letter_wait.h"
#include "base/short_string.h"

namespace paxmere {

// After a correction, stray "E" of the correction sign may lead the copy:
// while it has 3 characters or more, begins with "E" and its third
// character is not a digit, the first character goes.
void StripCorrectionPrefix(ShortString* copy);

// The copy of one try, keyed after the station's call, whose end
// ResetTickCount() marked. Empty when nothing was keyed within delayTicks.
// Adds to *answerTicks the ticks from the call's end to the first element
// and from each wait for a character to that character's end.
ShortString TakeCopy(int32_t delayTicks, int32_t patienceTicks,
                     uint32_t* answerTicks);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_ANSWER_H_
