#include "keyer/keying_hand.h"

namespace paxmere {

namespace {

bool IsMark(KeyerState state) {
  return state == KeyerState::DotMark || state == KeyerState::DashMark;
}

// The keyer has posted LetterEnd (or never began a letter).
bool LetterOver(KeyerState state) {
  return state == KeyerState::Idle || state == KeyerState::WordWait;
}

bool IsWordGap(std::string_view pattern) {
  return pattern.empty() || pattern == " ";
}

}  // namespace

PaddleContacts KeyingHand::Hold(char element) const {
  bool dot = element == '.';
  return {dot, !dot};
}

PaddleContacts KeyingHand::Step(KeyerState state, PatternQueue& queue) {
  for (;;) {
    switch (phase_) {
      case Phase::Free:
        // A letter starts only once the keyer has ended the one before, so
        // that two letters never run together.
        if (!LetterOver(state) || !queue.Next(&pattern_)) return {};
        if (IsWordGap(pattern_)) {
          phase_ = Phase::WordGap;
          continue;
        }
        element_ = 0;
        wrongElement_ = false;
        phase_ = Phase::Close;
        return Hold(pattern_[0]);
      case Phase::Close: {
        KeyerState wanted = pattern_[element_] == '.' ? KeyerState::DotMark
                                                      : KeyerState::DashMark;
        if (state != wanted) {
          wrongElement_ = IsMark(state);
          return Hold(pattern_[element_]);
        }
        wrongElement_ = false;
        phase_ = Phase::MarkEnd;
        return {};
      }
      case Phase::MarkEnd:
        if (IsMark(state)) return {};
        if (++element_ == pattern_.size()) {
          phase_ = Phase::LetterEnd;
          continue;
        }
        // Closing in the space is early enough: the keyer samples during
        // the space and starts the element when the space ends.
        phase_ = Phase::Close;
        return Hold(pattern_[element_]);
      case Phase::LetterEnd:
        if (!LetterOver(state)) return {};
        phase_ = Phase::Free;
        continue;
      case Phase::WordGap:
        if (state != KeyerState::Idle) return {};
        phase_ = Phase::Free;
        continue;
    }
  }
}

PaddleContacts WiredContacts(PaddleContacts wanted, bool inverted) {
  if (!inverted) return wanted;
  return {wanted.dash, wanted.dot};
}

}  // namespace paxmere
