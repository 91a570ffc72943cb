// A hand on the paddle that keys Morse patterns by watching the keyer, in
// whatever mode it is: it holds the contact of each element until the keyer
// has started that element; an element the keyer times it then lets go
// until the mark is over, a mark the hand times (a bug's dash, a straight
// key's every element) it holds for the element's length at the keyer's
// speed and follows it with the keyer's space, and closes it only as the
// space before it ends (a bug's dash lever sounds the moment it closes).
// After a letter's last
// element it rests until the keyer has ended the letter (in the hand-timed
// modes for a letter gap of three dots as well), so that letters come out
// whole and apart at the keyer's own speed and timing. The
// typed-letter operator, the simulation driver's operator and the test
// helpers step it once per tick, just before the keyer's own step.

#ifndef PAXMERE_KEYER_PATTERN_HAND_H_
#define PAXMERE_KEYER_PATTERN_HAND_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keyer/keyer.h"
#include "platform/letter_keyer.h"

namespace paxmere {

// Where the hand's letters come from: asked for the next pattern ("." and
// "-"; empty or " " for a word gap) only once the last letter is over. The
// pattern must stay valid until the hand has keyed it.
class PatternQueue {
 public:
  virtual ~PatternQueue() = default;
  virtual bool Next(std::string_view* pattern) = 0;
};

class PatternHand {
 public:
  enum class Phase : uint8_t {
    Free,       // takes the next letter once the keyer has ended the last
    Close,      // holds the element's contact until the keyer starts it
    MarkEnd,    // lets go until the element's mark is over
    HoldMark,   // holds a hand-timed mark for the element's length
    Space,      // lets go for the space after a hand-timed mark
    LetterEnd,  // rests until the keyer has ended the letter
    WordGap,    // a word gap: rests until the keyer has ended the word
  };

  // One tick, with the keyer as it stands after the last tick (its state,
  // mode and timing): the elements to hold now, as the keyer should read
  // them (WiredContacts turns them into contacts).
  PaddleContacts Step(const KeyerRecord& keyer, PatternQueue& queue);
  // Lets go of the letter under way; the next Step takes a new one.
  void Drop() { phase_ = Phase::Free; }

  Phase phase() const { return phase_; }
  // The letter under way and its element being keyed (0-based).
  std::string_view pattern() const { return pattern_; }
  size_t element() const { return element_; }
  // True while, in Close, the keyer sounds the other element than the one
  // held: someone else is on the paddle.
  bool wrongElement() const { return wrongElement_; }

 private:
  Phase phase_ = Phase::Free;
  std::string_view pattern_;
  size_t element_ = 0;
  bool wrongElement_ = false;
  uint32_t ticks_ = 0;  // of the hand-timed mark or space under way
};

// The contacts that make the keyer read the elements wanted: with the
// wiring inverted it reads the dot from the dash contact and the other way
// round.
PaddleContacts WiredContacts(PaddleContacts wanted, bool inverted);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_PATTERN_HAND_H_
