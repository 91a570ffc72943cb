#include "keyer/hand_decoder.h"

#include <algorithm>

namespace paxmere {

namespace {

constexpr uint32_t kScale = LengthClasses::kScale;
// Spaces are learnt in 256ths of the unit the marks give, so that a
// change of speed, seen in the marks, moves the gaps' thresholds with it
// at once.
constexpr uint32_t kUnitPart = 256;
// Each element or letter gap moves its mean by this part of its distance:
// quick enough to follow a hand within a few letters, slow enough that
// a poor fist's jitter does not move the letter end with every gap. The
// gaps are sorted by the letter end already posted or not, so unlike the
// marks' window they need no split of their own: a bug's three gaps
// inside a letter (between dots, after a dash, between dashes) are
// simply all element gaps.
constexpr uint32_t kGapWeight = 16;
// Longer than this many dashes, a mark is no element a hand keys on
// purpose (a tune-up, a key held down): it still counts as a dash but
// teaches nothing. Wide enough that a hand slowing to half speed still
// teaches its dashes.
constexpr uint32_t kLongestLearntDashes = 4;
// Shorter than this part of a dot, a mark is a touch or a bounce of the
// contact: it is posted as a dot but teaches nothing, so that one pulse
// does not pass for the dots of a much faster hand.
constexpr uint32_t kShortestLearntDotPart = 3;

uint16_t Narrow(uint64_t value) {
  return static_cast<uint16_t>(std::min<uint64_t>(value, UINT16_MAX));
}

}  // namespace

HandDecoder::HandDecoder(KeyerEventSink* sink, uint16_t dotTicks)
    : sink_(sink) {
  Start(dotTicks);
}

void HandDecoder::Start(uint16_t dotTicks) {
  uint32_t dot = std::max<uint16_t>(dotTicks, 1);
  marks_.Reset(dot, 3 * dot);
  elementGap_ = kUnitPart;
  letterGap_ = 3 * kUnitPart;
  UpdateSpaceLengths();
  keyDown_ = false;
  run_ = 0;
  dashPosted_ = false;
  automatic_ = false;
  letterOpen_ = false;
  wordOpen_ = false;
  spaceTimed_ = false;
}

void HandDecoder::Tick(bool keyDown, bool automatic) {
  // A mark is the keyer's dot while its ticks are: a bug's dash lever
  // that cuts an automatic dot carries the mark on as the hand's.
  if (keyDown) automatic_ = automatic;
  Extend(keyDown, 1);
}

void HandDecoder::Extend(bool keyDown, uint32_t ticks) {
  if (ticks == 0) return;
  if (keyDown != keyDown_) {
    EndRun();
    keyDown_ = keyDown;
    run_ = 0;
    if (keyDown) {
      // A mark in the silence after a LetterEnd starts the next letter of
      // the same word, as with the keyer.
      letterOpen_ = true;
      wordOpen_ = false;
    }
  }
  // Held for ages, the count stops rather than wraps.
  run_ = static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{run_} + ticks, UINT32_MAX / kScale));
  Decide();
}

void HandDecoder::Decide() {
  uint32_t length = run_ * kScale;
  if (keyDown_) {
    if (!dashPosted_ && !automatic_ && marks_.IsLong(run_)) {
      sink_->Post(Dash);
      dashPosted_ = true;
    }
    return;
  }
  if (letterOpen_ && length >= letterEnd_) {
    sink_->Post(LetterEnd);
    letterOpen_ = false;
    wordOpen_ = true;
  }
  if (wordOpen_ && length >= wordEnd_) {
    sink_->Post(WordGap);
    wordOpen_ = false;
  }
}

void HandDecoder::EndRun() {
  if (keyDown_) {
    if (!dashPosted_) sink_->Post(Dot);
    dashPosted_ = false;
    automatic_ = false;
    LearnMark();
    spaceTimed_ = true;
  } else if (spaceTimed_) {
    LearnSpace();
  }
}

void HandDecoder::LearnMark() {
  uint64_t length = uint64_t{run_} * kScale;
  if (length * kShortestLearntDotPart < marks_.shortMean()) return;
  if (length > uint64_t{marks_.longMean()} * kLongestLearntDashes) return;
  marks_.Learn(Narrow(run_));
  UpdateSpaceLengths();
}

void HandDecoder::LearnSpace() {
  // A space that reached the word's end is as long as the operator
  // paused, not a length of his fist.
  if (!letterOpen_ && !wordOpen_) return;
  int64_t length = static_cast<int64_t>(std::min<uint64_t>(
      uint64_t{run_} * kScale * kUnitPart / Unit(), INT32_MAX));
  uint32_t& mean = letterOpen_ ? elementGap_ : letterGap_;
  mean = static_cast<uint32_t>(mean + (length - int64_t{mean}) /
                                          static_cast<int64_t>(kGapWeight));
  // Letter gaps at least twice the element gaps, or no silence in between
  // could tell them apart.
  elementGap_ = std::max<uint32_t>(elementGap_, 1);
  letterGap_ = std::max(letterGap_, 2 * elementGap_);
  UpdateSpaceLengths();
}

uint32_t HandDecoder::Unit() const {
  return std::max<uint32_t>((marks_.shortMean() + marks_.longMean()) / 4, 1);
}

void HandDecoder::UpdateSpaceLengths() {
  uint64_t unit = Unit();
  letterEnd_ = static_cast<uint32_t>(ClassBoundary(elementGap_, letterGap_) *
                                     unit / kUnitPart);
  // As far beyond a letter gap as a letter gap is beyond an element gap:
  // five dots for an even fist, the keyer's own word end.
  wordEnd_ = static_cast<uint32_t>((2 * uint64_t{letterGap_} - elementGap_) *
                                   unit / kUnitPart);
  letterEnd_ = std::max<uint32_t>(letterEnd_, kScale);
  wordEnd_ = std::max(wordEnd_, letterEnd_ + kScale);
}

}  // namespace paxmere
