#include "keyer/pattern_hand.h"

namespace paxmere {

namespace {

bool IsMark(KeyerState state) {
  return state == KeyerState::DotMark || state == KeyerState::DashMark ||
         state == KeyerState::HandMark;
}

// The keyer has posted LetterEnd (or never began a letter).
bool LetterOver(KeyerState state) {
  return state == KeyerState::Idle || state == KeyerState::WordWait;
}

// A letter gap, in dots.
constexpr uint32_t kLetterGapDots = 3;

bool IsWordGap(std::string_view pattern) {
  return pattern.empty() || pattern == " ";
}

// The state in which the keyer sounds element in mode.
KeyerState MarkOf(KeyerMode mode, char element) {
  if (mode == KeyerMode::StraightKey) return KeyerState::HandMark;
  if (element == '.') return KeyerState::DotMark;
  return mode == KeyerMode::Bug ? KeyerState::HandMark : KeyerState::DashMark;
}

// The contact that keys element: a straight key has only the dot line.
PaddleContacts Hold(KeyerMode mode, char element) {
  bool dot = mode == KeyerMode::StraightKey || element == '.';
  return {dot, !dot};
}

}  // namespace

PaddleContacts PatternHand::Step(const KeyerRecord& keyer,
                                 PatternQueue& queue) {
  KeyerState state = keyer.state;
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
        return Hold(keyer.mode, pattern_[0]);
      case Phase::Close: {
        KeyerState wanted = MarkOf(keyer.mode, pattern_[element_]);
        if (state != wanted) {
          wrongElement_ = IsMark(state);
          return Hold(keyer.mode, pattern_[element_]);
        }
        wrongElement_ = false;
        if (wanted == KeyerState::HandMark) {
          // The mark began in the tick just gone.
          phase_ = Phase::HoldMark;
          ticks_ = 0;
          continue;
        }
        phase_ = Phase::MarkEnd;
        return {};
      }
      case Phase::MarkEnd:
        if (IsMark(state)) return {};
        if (element_ + 1 == pattern_.size()) {
          ++element_;
          phase_ = Phase::LetterEnd;
          ticks_ = 0;
          continue;
        }
        // Closing in the space is early enough: the keyer starts the
        // element when the space ends. A mark the hand times would sound
        // at once, so its contact waits for the space's last tick.
        if (MarkOf(keyer.mode, pattern_[element_ + 1]) ==
                KeyerState::HandMark &&
            state == KeyerState::ElementSpace && keyer.countdown > 1) {
          return {};
        }
        ++element_;
        phase_ = Phase::Close;
        return Hold(keyer.mode, pattern_[element_]);
      case Phase::HoldMark: {
        uint32_t length =
            pattern_[element_] == '.' ? keyer.dotTicks : keyer.dashTicks;
        if (++ticks_ < length) return Hold(keyer.mode, pattern_[element_]);
        // Let go now: the keyer stops the mark in the coming tick.
        if (++element_ == pattern_.size()) {
          phase_ = Phase::LetterEnd;
          ticks_ = 0;
          continue;
        }
        phase_ = Phase::Space;
        ticks_ = 0;
        return {};
      }
      case Phase::Space:
        if (++ticks_ < keyer.spaceTicks) return {};
        phase_ = Phase::Close;
        return Hold(keyer.mode, pattern_[element_]);
      case Phase::LetterEnd:
        // Where the hand times the marks, the decoder takes its letter end
        // from the hand's own gaps: a steady hand leaves three dots, not
        // merely as long as the decoder waits, or it would teach the
        // decoder ever shorter gaps.
        if (HandTimed(keyer.mode) &&
            ticks_++ < kLetterGapDots * keyer.dotTicks) {
          return {};
        }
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
