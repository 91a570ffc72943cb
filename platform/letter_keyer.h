// The seam between a keyboard that can only type and the keyer above the
// platform: a user whose terminal reports no key releases cannot hold the
// paddle's contacts, so each character typed is handed to a LetterKeyer,
// which keys it on the paddle for them. The program makes one (it needs the
// keyer and the Morse table) and hands it to the platform; the platform's
// input side calls Type and Clear, its tick calls Tick before the handler.

#ifndef PAXMERE_PLATFORM_LETTER_KEYER_H_
#define PAXMERE_PLATFORM_LETTER_KEYER_H_

#include "platform/platform.h"

namespace paxmere {

// The two paddle contacts held closed for one tick: dot is the contact on
// RI, dash the one on DCD.
struct PaddleContacts {
  bool dot = false;
  bool dash = false;
  bool operator==(const PaddleContacts&) const = default;
};

class LetterKeyer {
 public:
  virtual ~LetterKeyer() = default;

  // A character typed, as Unicode. False when it has no Morse code or too
  // much is typed ahead. Called by one thread only.
  virtual bool Type(char32_t c) = 0;
  // Forgets what is typed ahead and lets go of the paddle at the next
  // tick. Called by the thread that calls Type.
  virtual void Clear() = 0;
  // Forgets what is typed ahead but lets the letter under way be keyed to
  // its end, when the program discards what was keyed. Any thread.
  virtual void DropTypedAhead() = 0;
  // True while a character is being keyed or waits to be.
  virtual bool Busy() const = 0;

  // One tick, on the tick's own thread, before the handler's step: the
  // contacts to hold now. Never allocates, locks or blocks.
  virtual PaddleContacts Tick() REQUIRES(tickExcluded) = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LETTER_KEYER_H_
