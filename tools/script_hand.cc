/*
 * Feeds a line's letters to a PatternHand and watches its progress. Step passes this object as the
 * queue, the hand draws patterns through Next, and the contacts it returns are kept in wanted_
 * until ApplyHandContacts puts them on the paddle. Comparing the hand's phase and the count of
 * letters taken before and after each step shows whether it moved on; if it has not for
 * kPatienceMs, the phase it waits in gives the reason.
 */
#include "tools/script_hand.h"

#include <utility>

namespace paxmere {

namespace {

using Phase = PatternHand::Phase;

const char* ElementName(char element) {
  return element == '.' ? "dot" : "dash";
}

}  // namespace

ScriptHand::ScriptHand(std::vector<KeyedLetter> letters, uint64_t now)
    : letters_(std::move(letters)), movedAt_(now) {}

bool ScriptHand::Next(std::string_view* pattern) {
  // The pattern handed out is a view into letters_, which must therefore stay unchanged while the
  // hand is keying.
  if (taken_ == letters_.size()) return false;
  *pattern = letters_[taken_++].pattern;
  return true;
}

// With one letter taken, this is letters_[0] while the hand keys it and letters_[1] once the hand
// is free. It must not be called when the hand is free and no letter is left, as the index would
// then be past the end; Step returns Done first.
const KeyedLetter& ScriptHand::Current() const {
  bool free = hand_.phase() == Phase::Free;
  return letters_[free ? taken_ : taken_ - 1];
}

ScriptHand::Progress ScriptHand::Step(const KeyerRecord& keyer, uint64_t now) {
  Phase before = hand_.phase();
  size_t taken = taken_;
  wanted_ = hand_.Step(keyer, *this);
  Phase after = hand_.phase();
  if (after == Phase::Free && taken_ == letters_.size()) return Progress::Done;
  if (hand_.wrongElement()) {
    stuck_ = std::string("the keyer started a ") +
             ElementName(keyer.state == KeyerState::DotMark ? '.' : '-') +
             " for a " + ElementName(hand_.pattern()[hand_.element()]) +
             " of \"" + Current().label + "\"";
    return Progress::Stuck;
  }
  // Patience runs from the last step forward: a letter taken or ended, an
  // element started.
  bool moved = taken_ != taken || (before == Phase::Close && after != before) ||
               (after == Phase::Free && before != Phase::Free);
  // Passing from MarkEnd to Space or on to Close does not count, so those phases share one stretch
  // of patience.
  if (moved) {
    movedAt_ = now;
  } else if (now - movedAt_ >= TicksForMs(kPatienceMs)) {
    stuck_ = StuckReason();
    return Progress::Stuck;
  }
  return Progress::Busy;
}

std::string ScriptHand::StuckReason() const {
  const KeyedLetter& letter = Current();
  size_t element = hand_.element();
  std::string what;
  switch (hand_.phase()) {
    case Phase::Free:
      what = letter.pattern.empty()
                 ? std::string("reach a word gap")
                 : "come to rest before \"" + letter.label + "\"";
      break;
    case Phase::MarkEnd:
    case Phase::HoldMark:
      if (element + 1 == letter.pattern.size()) {
        what = "end the letter \"" + letter.label + "\"";
        break;
      }
      // The element at this index is already sounding, so the one awaited is the next. For ".-"
      // stuck in the dot's mark, element goes from 0 to 1 and the message names the dash as
      // element 2.
      ++element;
      [[fallthrough]];
    case Phase::Close:
    case Phase::Space:
      what = std::string("start the ") + ElementName(letter.pattern[element]) +
             " (element " + std::to_string(element + 1) + ") of \"" +
             letter.label + "\"";
      break;
    case Phase::LetterEnd:
      what = "end the letter \"" + letter.label + "\"";
      break;
    case Phase::WordGap:
      what = "reach a word gap";
      break;
  }
  return "the keyer did not " + what + " within " +
         std::to_string(kPatienceMs / 1000) + " s";
}

bool ScriptHand::AllStarted() const {
  Phase phase = hand_.phase();
  if (phase == Phase::Close || phase == Phase::Space) return false;
  // During a mark the current element has started, so only a further one in the same pattern makes
  // the answer false.
  if ((phase == Phase::MarkEnd || phase == Phase::HoldMark) &&
      hand_.element() + 1 < hand_.pattern().size()) {
    return false;
  }
  for (size_t i = taken_; i < letters_.size(); ++i) {
    if (!letters_[i].pattern.empty()) return false;
  }
  return true;
}

void ApplyHandContacts(const ScriptHand* hand, SimPlatform& sim) {
  PaddleContacts wanted = hand ? hand->wanted() : PaddleContacts{};
  PaddleContacts wired = WiredContacts(wanted, KeyerInverted());
  sim.SetContacts(wired.dot, wired.dash);
}

}  // namespace paxmere
