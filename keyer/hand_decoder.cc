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
// Shorter than this part of a dot, a mark alone is a touch or a bounce of
// the contact (or an uneven hand's odd dot): it is posted as a dot but
// teaches nothing, so that one pulse does not pass for the dots of a much
// faster hand. Two such marks running are that faster hand's dots.
constexpr uint32_t kShortestLearntDotPart = 3;

// Bounds that no run of gaps can move the silences past, whatever the
// gaps taught: the letter's end at least 1.6 dots (the keyer's own) and at
// most three units, the word's at least 4.5 dots and at most eight units,
// in tenths. A very uneven hand's long element gaps and short letter gaps,
// taken for each other, would otherwise pull the two classes together
// until every element read as a letter.
constexpr uint64_t kLeastLetterEndTenthDots = 16;
constexpr uint64_t kMostLetterEndUnits = 3;
constexpr uint64_t kLeastWordEndTenthDots = 45;
constexpr uint64_t kMostWordEndUnits = 8;
// And the letter's end lies this many (tenths of) mean deviations of the
// element gaps beyond their mean: an uneven hand's long element gaps do
// not end its letters.
constexpr uint64_t kTenthSpreadsToLetterEnd = 30;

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
  elementSpread_ = 0;
  UpdateSpaceLengths();
  keyDown_ = false;
  run_ = 0;
  dashPosted_ = false;
  automatic_ = false;
  letterOpen_ = false;
  wordOpen_ = false;
  spaceTimed_ = false;
  lastTooShort_ = false;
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
  bool tooShort = length * kShortestLearntDotPart < marks_.shortMean();
  bool bounce = tooShort && !lastTooShort_;
  lastTooShort_ = tooShort;
  if (bounce) return;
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
  if (letterOpen_) {
    int64_t deviation = length > mean ? length - mean : mean - length;
    elementSpread_ = static_cast<uint32_t>(
        elementSpread_ + (deviation - int64_t{elementSpread_}) /
                             static_cast<int64_t>(kGapWeight));
  }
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
  uint64_t clear =
      elementGap_ + uint64_t{elementSpread_} * kTenthSpreadsToLetterEnd / 10;
  letterEnd_ = static_cast<uint32_t>(
      std::max<uint64_t>(ClassBoundary(elementGap_, letterGap_), clear) * unit /
      kUnitPart);
  // As far beyond a letter gap as a letter gap is beyond an element gap:
  // five dots for an even fist, the keyer's own word end.
  wordEnd_ = static_cast<uint32_t>((2 * uint64_t{letterGap_} - elementGap_) *
                                   unit / kUnitPart);
  uint64_t dot = marks_.shortMean();
  auto bounded = [](uint64_t value, uint64_t least, uint64_t most) {
    return static_cast<uint32_t>(
        std::clamp<uint64_t>(value, std::min(least, most), most));
  };
  letterEnd_ = bounded(letterEnd_, kLeastLetterEndTenthDots * dot / 10,
                       kMostLetterEndUnits * unit);
  wordEnd_ = bounded(wordEnd_, kLeastWordEndTenthDots * dot / 10,
                     kMostWordEndUnits * unit);
  letterEnd_ = std::max<uint32_t>(letterEnd_, kScale);
  wordEnd_ = std::max(wordEnd_, letterEnd_ + kScale);
}

}  // namespace paxmere
