#include "keyer/hand_decoder.h"

#include <algorithm>

namespace paxmere {

namespace {

constexpr uint32_t kScale = LengthClasses::kScale;
// Spaces are learnt in sixteenths of the dot the marks give, so that a
// change of speed, seen in the marks, moves the gaps' thresholds with it.
constexpr uint32_t kDotSixteenths = 16;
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
  spaces_.Reset(kDotSixteenths, 3 * kDotSixteenths);
  UpdateSpaceLengths();
  keyDown_ = false;
  run_ = 0;
  dashPosted_ = false;
  letterOpen_ = false;
  wordOpen_ = false;
  spaceTimed_ = false;
}

void HandDecoder::Tick(bool keyDown) { Extend(keyDown, 1); }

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
    if (!dashPosted_ && marks_.IsLong(run_)) {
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
  uint64_t dot = std::max<uint32_t>(marks_.shortMean(), 1);  // sixteenths
  spaces_.Learn(Narrow(uint64_t{run_} * kDotSixteenths * kScale / dot));
  UpdateSpaceLengths();
}

void HandDecoder::UpdateSpaceLengths() {
  // spaces_ holds sixteenths of a dot, its means sixteenths of those.
  uint64_t dot = marks_.shortMean();
  uint64_t unit = kDotSixteenths * kScale;
  uint32_t element = spaces_.shortMean(), letter = spaces_.longMean();
  letterEnd_ = static_cast<uint32_t>(spaces_.threshold() * dot / unit);
  // As far beyond a letter gap as a letter gap is beyond an element gap:
  // five dots for an even fist, the keyer's own word end.
  wordEnd_ =
      static_cast<uint32_t>((2 * uint64_t{letter} - element) * dot / unit);
  letterEnd_ = std::max<uint32_t>(letterEnd_, kScale);
  wordEnd_ = std::max(wordEnd_, letterEnd_ + kScale);
}

}  // namespace paxmere
