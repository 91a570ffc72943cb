/*
 * Sorts a keying trace into sums of mark and silence lengths and turns the sums into figures.
 * MarkStart notes the silence and the boundary before a mark, MarkEnd adds its length and holds it
 * back, and LetterEnd either commits the held marks to the sums or, when they spell SK, drops them
 * and ends the pass. The order of the records matters, as each length is the difference of two
 * ticks.
 */
#include "keyer/fist_tally.h"

#include <cmath>

#include "base/tick.h"

namespace paxmere {

void LengthSums::Add(uint32_t ticks) {
  ++count;
  sum += ticks;
  // Widened before multiplying: the square of 65536 ticks no longer fits in 32 bits.
  squares += uint64_t{ticks} * ticks;
}

double LengthSums::Mean() const {
  return count == 0 ? 0 : static_cast<double>(sum) / count;
}

double LengthSums::Spread() const {
  if (count < 2 || sum == 0) return 0;
  double mean = Mean();
  // Mean of the squares less the square of the mean: lengths 8 and 12 give 104 - 100 = 4, so a
  // spread of 2 / 10. Rounding can leave equal lengths slightly below 0, which sqrt would turn
  // into NaN.
  double variance = static_cast<double>(squares) / count - mean * mean;
  return variance <= 0 ? 0 : std::sqrt(variance) / mean;
}

FistTally::FistTally(uint16_t dotTicks) : dotTicks_(dotTicks) {}

void FistTally::Add(const TraceRecord& record) {
  if (ended_) return;
  switch (record.step) {
    case TraceStep::MarkStart:
      MarkStart(record.tick);
      break;
    case TraceStep::DotEnd:
      MarkEnd(KeyerElement::Dot, record.tick);
      break;
    case TraceStep::DashEnd:
      MarkEnd(KeyerElement::Dash, record.tick);
      break;
    case TraceStep::LetterEnd:
      if (boundary_ == Boundary::None) boundary_ = Boundary::Letter;
      LetterEnd();
      break;
    case TraceStep::WordGap:
      boundary_ = Boundary::Word;
      break;
  }
}

uint32_t FistTally::elapsedTicks() const {
  if (!started_) return 0;
  if (ended_) return skStart_ - firstStart_;
  // Before a mark has ended lastEnd_ is still 0, and the unsigned difference would wrap.
  return afterMark_ ? lastEnd_ - firstStart_ : 0;
}

void FistTally::MarkStart(uint32_t tick) {
  // A boundary that was lost to a full trace still ends the letter.
  if (boundary_ != Boundary::None && letterOpen_) LetterEnd();
  // The late LetterEnd may have found SK, and this mark then comes after the pass.
  if (ended_) return;
  if (!started_) {
    started_ = true;
    firstStart_ = tick;
  }
  if (!letterOpen_) {
    letterOpen_ = true;
    letterStart_ = tick;
  }
  next_.afterSilence = afterMark_;
  // Meaningless for the first mark, as lastEnd_ is still 0; afterSilence keeps Commit from using
  // it.
  next_.silence = tick - lastEnd_;
  next_.boundary = boundary_;
  boundary_ = Boundary::None;
  inMark_ = true;
  markStart_ = tick;
}

void FistTally::MarkEnd(KeyerElement element, uint32_t tick) {
  if (!inMark_) return;  // its start was before the trace began
  inMark_ = false;
  afterMark_ = true;
  lastEnd_ = tick;
  Mark mark = next_;
  mark.element = element;
  mark.ticks = tick - markStart_;
  if (!longLetter_ && heldCount_ < kHeldMarks) {
    held_[heldCount_++] = mark;
    return;
  }
  if (!longLetter_) {
    // Too long for SK: what was held counts now, the rest as it comes.
    longLetter_ = true;
    for (int i = 0; i < heldCount_; ++i) Commit(held_[i]);
    heldCount_ = 0;
  }
  Commit(mark);
}

void FistTally::LetterEnd() {
  if (!letterOpen_ || inMark_) return;
  letterOpen_ = false;
  if (!longLetter_ && HeldIsSk()) {
    ended_ = true;
    skStart_ = letterStart_;
    return;
  }
  for (int i = 0; i < heldCount_; ++i) Commit(held_[i]);
  heldCount_ = 0;
  longLetter_ = false;
  ++letters_;
}

void FistTally::Commit(const Mark& mark) {
  (mark.element == KeyerElement::Dot ? dots : dashes).Add(mark.ticks);
  if (!mark.afterSilence) return;
  switch (mark.boundary) {
    case Boundary::None:
      spaces.Add(mark.silence);
      break;
    case Boundary::Letter:
      letterGaps.Add(mark.silence);
      break;
    case Boundary::Word:
      // At a set dot of 12 ticks, 168 still counts and 169 is a pause.
      if (mark.silence <= uint32_t{kPauseDots} * dotTicks_) {
        wordGaps.Add(mark.silence);
      }
      break;
  }
}

bool FistTally::HeldIsSk() const {
  // ...-.-
  constexpr KeyerElement kSk[kHeldMarks] = {
      KeyerElement::Dot,  KeyerElement::Dot, KeyerElement::Dot,
      KeyerElement::Dash, KeyerElement::Dot, KeyerElement::Dash};
  // Checked first, since held_ keeps the marks of earlier letters beyond heldCount_.
  if (heldCount_ != kHeldMarks) return false;
  for (int i = 0; i < kHeldMarks; ++i) {
    if (held_[i].element != kSk[i]) return false;
  }
  return true;
}

FistFigures MeasureFist(const FistTally& tally) {
  FistFigures figures;
  figures.letters = tally.letters();
  figures.seconds = tally.elapsedTicks() * (kTickMicroseconds / 1e6);
  if (figures.letters > 0 && figures.seconds > 0) {
    figures.charactersPerMinute = figures.letters * 60 / figures.seconds;
  }
  double dot = tally.dots.Mean();
  if (tally.dots.count > 0 && tally.dashes.count > 0) {
    figures.dashDotRatio = tally.dashes.Mean() / dot;
  }
  if (tally.dots.count > 0 && tally.spaces.count > 0) {
    figures.weighting = 100 * dot / (dot + tally.spaces.Mean());
  }
  // Gaps are measured against the set dot, not the keyed one: 30 ticks at a set dot of 12 are 2.5
  // dots.
  double unit = tally.dotTicks() > 0 ? tally.dotTicks() : 1;
  if (tally.letterGaps.count > 0) {
    figures.letterSpacing = tally.letterGaps.Mean() / unit;
  }
  if (tally.wordGaps.count > 0) {
    figures.wordSpacing = tally.wordGaps.Mean() / unit;
  }
  // Spread() gives 0 for a single mark, which would read as perfectly even keying, so the figure
  // stays empty.
  if (tally.dots.count > 1) figures.dotSpread = 100 * tally.dots.Spread();
  if (tally.dashes.count > 1) figures.dashSpread = 100 * tally.dashes.Spread();
  return figures;
}

}  // namespace paxmere
