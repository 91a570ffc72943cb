// The simulated operator's hand on the paddle for paxmere-sim's `key` and
// `morse` lines. It keys letters element by element the way the keyer
// wants them: each element's contact closed until the keyer has started
// that element, then silence until the keyer has posted LetterEnd, and for
// a word gap until it has posted WordGap. The script runner, the operator
// soak and the trainer walk step it at every tick boundary with the keyer's
// state and apply its contacts.

#ifndef PAXMERE_TOOLS_PADDLE_HAND_H_
#define PAXMERE_TOOLS_PADDLE_HAND_H_

#include <cstdint>
#include <string>
#include <vector>

#include "keyer/keyer.h"
#include "platform/sim/sim_platform.h"
#include "tools/sim_script.h"

namespace paxmere {

class PaddleHand {
 public:
  enum class Progress { Busy, Done, Stuck };

  // A wait for the keyer that lasts longer than this means it is not
  // running (not installed yet, or the paddle absent).
  static constexpr int kPatienceMs = 10000;

  PaddleHand(std::vector<KeyedLetter> letters, uint64_t now);

  // One tick boundary, before the keyer's step of that tick.
  Progress Step(KeyerState state, uint64_t now);

  // The contacts wanted from now on, as the keyer sees them (before any
  // swap of the wiring).
  bool dotClosed() const { return dot_; }
  bool dashClosed() const { return dash_; }

  // True once every element has been started: what remains is silence.
  bool AllStarted() const;
  // Why Step returned Stuck.
  const std::string& stuck() const { return stuck_; }

 private:
  enum class Phase { Rest, Start, LetterEnd, WordGap };

  void Enter(Phase phase, uint64_t now);
  void Close(char element);
  void NextLetter(uint64_t now);
  std::string StuckReason() const;

  std::vector<KeyedLetter> letters_;
  size_t letter_ = 0;
  size_t element_ = 0;
  Phase phase_ = Phase::Rest;
  uint64_t phaseStart_ = 0;
  // A state other than a mark was seen since the contact was closed, so the
  // next mark is the element asked for and not the one before it.
  bool sawSpace_ = false;
  bool dot_ = false;
  bool dash_ = false;
  std::string stuck_;
};

// Puts the contacts hand wants on the simulated paddle; both open when there
// is no hand. The operator keys the element asked for whichever way the
// paddle is wired: with the wiring swapped, the other lever gives a dot.
void ApplyHandContacts(const PaddleHand* hand, SimPlatform& sim);

}  // namespace paxmere

#endif  // PAXMERE_TOOLS_PADDLE_HAND_H_
