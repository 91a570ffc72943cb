// The simulated operator's hand on the paddle for paxmere-sim's `key` and
// `morse` lines: a PatternHand that keys a line's letters and gives up, with
// the reason, when the keyer does not follow. The script runner, the
// operator soak and the trainer walk step it at every tick boundary with
// the keyer's state and apply its contacts.

#ifndef PAXMERE_TOOLS_SCRIPT_HAND_H_
#define PAXMERE_TOOLS_SCRIPT_HAND_H_

#include <cstdint>
#include <string>
#include <vector>

#include "keyer/keyer.h"
#include "keyer/pattern_hand.h"
#include "platform/sim/sim_platform.h"
#include "tools/sim_script.h"

namespace paxmere {

class ScriptHand : private PatternQueue {
 public:
  enum class Progress { Busy, Done, Stuck };

  // A wait for the keyer that lasts longer than this means it is not
  // running (not installed yet, or the paddle absent).
  static constexpr int kPatienceMs = 10000;

  ScriptHand(std::vector<KeyedLetter> letters, uint64_t now);

  // One tick boundary, before the keyer's step of that tick, with the
  // keyer as the last tick left it.
  Progress Step(const KeyerRecord& keyer, uint64_t now);

  // The elements wanted from now on, as the keyer should read them
  // (before any swap of the wiring).
  PaddleContacts wanted() const { return wanted_; }

  // True once every element has been started: what remains is silence.
  bool AllStarted() const;
  // Why Step returned Stuck.
  const std::string& stuck() const { return stuck_; }

 private:
  bool Next(std::string_view* pattern) override;
  // The letter under way, or the next one while the hand is free.
  const KeyedLetter& Current() const;
  std::string StuckReason() const;

  std::vector<KeyedLetter> letters_;
  size_t taken_ = 0;  // letters handed to the hand
  PatternHand hand_;
  PaddleContacts wanted_;
  // When the hand last moved on: took a letter or saw an element start.
  uint64_t movedAt_ = 0;
  std::string stuck_;
};

// Puts the contacts hand wants on the simulated paddle; both open when there
// is no hand. The operator keys the element asked for whichever way the
// paddle is wired.
void ApplyHandContacts(const ScriptHand* hand, SimPlatform& sim);

}  // namespace paxmere

#endif  // PAXMERE_TOOLS_SCRIPT_HAND_H_
