// The message box: a short text in a box low on the screen, acknowledged by
// keying anything. The exercises and their setups show failures (a file
// that cannot be loaded) and notices through it; other windows end the
// way it does.

#ifndef PAXMERE_DIALOGS_MESSAGE_BOX_H_
#define PAXMERE_DIALOGS_MESSAGE_BOX_H_

#include "base/short_string.h"

namespace paxmere {

// Shows text, plays "T" as the prompt, waits until anything is keyed,
// empties the event queue and closes the box. A text of up to 59
// characters keeps the box's right edge in column 69; a longer one moves
// the box left as far as column 1 and is cut to what fits on the screen.
void MessageBox(const ShortString& text);

// The message box's ending, for other windows that are acknowledged the
// same way (the fist report): plays "T", waits until anything is keyed
// (also during the prompt) and empties the event queue.
void AwaitAnythingKeyed();

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_MESSAGE_BOX_H_
