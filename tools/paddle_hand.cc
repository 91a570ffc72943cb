/*
 * Turns a list of dot and dash patterns into paddle contacts, driven by the keyer state passed to
 * Step. A letter goes from Rest through Start, once per element, to LetterEnd; an empty pattern
 * stands for a word gap and goes from Rest to WordGap. The wanted contacts change only inside
 * Step, so ApplyHandContacts has to follow it for a change to reach the paddle.
 */
#include "tools/paddle_hand.h"

#include <utility>

namespace paxmere {

namespace {

bool IsMark(KeyerState state) {
  return state == KeyerState::DotMark || state == KeyerState::DashMark;
}

const char* ElementName(char element) {
  return element == '.' ? "dot" : "dash";
}

}  // namespace

PaddleHand::PaddleHand(std::vector<KeyedLetter> letters, uint64_t now)
    : letters_(std::move(letters)) {
  Enter(Phase::Rest, now);
}

void PaddleHand::Enter(Phase phase, uint64_t now) {
  phase_ = phase;
  phaseStart_ = now;
}

// A character other than '.' or '-' opens both contacts; Step passes a blank for that once the
// last element has started.
void PaddleHand::Close(char element) {
  dot_ = element == '.';
  dash_ = element == '-';
}

void PaddleHand::NextLetter(uint64_t now) {
  ++letter_;
  element_ = 0;
  Enter(Phase::Rest, now);
}

PaddleHand::Progress PaddleHand::Step(KeyerState state, uint64_t now) {
  // A continue goes on within the same tick, so one Step can end a letter and close the contact
  // for the next. A break leaves only the switch and falls through to the patience check.
  while (letter_ < letters_.size()) {
    const std::string& pattern = letters_[letter_].pattern;
    switch (phase_) {
      case Phase::Rest:
        if (pattern.empty()) {
          Enter(Phase::WordGap, now);
          continue;
        }
        // A letter left unfinished by an earlier line must end first, or
        // this one would be keyed into it.
        if (state != KeyerState::Idle && state != KeyerState::WordWait) break;
        Close(pattern[0]);
        // The keyer is at rest here, so the next mark cannot be left over from an earlier element.
        sawSpace_ = true;
        Enter(Phase::Start, now);
        return Progress::Busy;
      case Phase::WordGap:
        if (state != KeyerState::Idle) break;
        NextLetter(now);
        continue;
      case Phase::Start:
        if (!IsMark(state)) {
          sawSpace_ = true;
          break;
        }
        if (!sawSpace_) break;
        if ((pattern[element_] == '.') != (state == KeyerState::DotMark)) {
          stuck_ = std::string("the keyer started a ") +
                   ElementName(state == KeyerState::DotMark ? '.' : '-') +
                   " for a " + ElementName(pattern[element_]) + " of \"" +
                   letters_[letter_].label + "\"";
          return Progress::Stuck;
        }
        // The next contact closes while this mark still sounds. For ".-", the first DotMark makes
        // element_ 1 and closes the dash; further DotMark ticks are passed over until a state
        // other than a mark sets sawSpace_, and then DashMark counts.
        if (++element_ < pattern.size()) {
          Close(pattern[element_]);
          sawSpace_ = false;
          // Entering Start again restarts the patience clock, so the wait for each element is
          // timed by itself.
          Enter(Phase::Start, now);
        } else {
          Close(' ');
          Enter(Phase::LetterEnd, now);
        }
        return Progress::Busy;
      case Phase::LetterEnd:
        // Idle comes only after WordWait: LetterEnd was posted.
        if (state != KeyerState::WordWait && state != KeyerState::Idle) break;
        NextLetter(now);
        continue;
    }
    if (now - phaseStart_ >= TicksForMs(kPatienceMs)) {
      stuck_ = StuckReason();
      return Progress::Stuck;
    }
    return Progress::Busy;
  }
  return Progress::Done;
}

std::string PaddleHand::StuckReason() const {
  const KeyedLetter& letter = letters_[letter_];
  std::string what;
  switch (phase_) {
    case Phase::Rest:
      what = "come to rest before \"" + letter.label + "\"";
      break;
    case Phase::Start:
      what = std::string("start the ") + ElementName(letter.pattern[element_]) +
             " (element " + std::to_string(element_ + 1) + ") of \"" +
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

bool PaddleHand::AllStarted() const {
  for (size_t i = letter_; i < letters_.size(); ++i) {
    if (letters_[i].pattern.empty()) continue;
    // In LetterEnd the last element of the current letter has already started, so only later
    // letters can hold the answer at false.
    if (i == letter_ && phase_ == Phase::LetterEnd) continue;
    return false;
  }
  return true;
}

void ApplyHandContacts(const PaddleHand* hand, SimPlatform& sim) {
  bool dot = hand && hand->dotClosed();
  bool dash = hand && hand->dashClosed();
  if (KeyerInverted()) std::swap(dot, dash);
  sim.SetContacts(dot, dash);
}

}  // namespace paxmere
