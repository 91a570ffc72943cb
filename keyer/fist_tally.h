// The measure of a user's fist: the keying trace (keying_trace.h) of a
// pass of keying practice, from "Begin" up to the SK that ends it, summed
// into the lengths of marks and silences, and the figures the fist report
// shows and the history keeps. Keying practice feeds it; the report reads
// the figures.
//
// A silence takes the kind of the deepest boundary the keyer posted in
// it: none (a space inside a letter), a letter end, or a word gap. A word
// gap longer than kPauseDots dots of the set speed is a pause to think, not
// spacing, and stays out of the word spacing (not out of the time). SK, the
// letter that ends the pass, stays out of every figure.

#ifndef PAXMERE_KEYER_FIST_TALLY_H_
#define PAXMERE_KEYER_FIST_TALLY_H_

#include <cstdint>
#include <optional>

#include "keyer/keyer.h"
#include "keyer/keying_trace.h"

namespace paxmere {

inline constexpr int kPauseDots = 14;

// Lengths in ticks: how many, their sum and the sum of their squares.
struct LengthSums {
  uint32_t count = 0;
  uint64_t sum = 0;
  uint64_t squares = 0;

  void Add(uint32_t ticks);
  // 0 while empty.
  double Mean() const;
  // The standard deviation over the mean; 0 for fewer than two.
  double Spread() const;
};

class FistTally {
 public:
  // dotTicks: the dot of the set speed, as the keyer keys it.
  explicit FistTally(uint16_t dotTicks);

  // Takes the next record of the trace, oldest first. Records from the end
  // of SK on are not taken.
  void Add(const TraceRecord& record);

  // True once SK has ended.
  bool ended() const { return ended_; }
  uint16_t dotTicks() const { return dotTicks_; }
  // Letters keyed, SK left out.
  int letters() const { return letters_; }
  // From the start of the first mark to the start of SK, or to the end of
  // the last mark while no SK has ended.
  uint32_t elapsedTicks() const;

  LengthSums dots, dashes;
  // Silences after a mark: within a letter, between letters, between words.
  LengthSums spaces, letterGaps, wordGaps;

 private:
  enum class Boundary : uint8_t { None, Letter, Word };
  struct Mark {
    KeyerElement element;
    uint32_t ticks;
    bool afterSilence;  // false for the first mark of the pass
    uint32_t silence;
    Boundary boundary;
  };
  // SK has six elements; a letter is held until it is known not to be SK.
  static constexpr int kHeldMarks = 6;

  void MarkStart(uint32_t tick);
  void MarkEnd(KeyerElement element, uint32_t tick);
  void LetterEnd();
  void Commit(const Mark& mark);
  bool HeldIsSk() const;

  uint16_t dotTicks_;
  bool ended_ = false;
  int letters_ = 0;
  bool started_ = false;
  uint32_t firstStart_ = 0;
  uint32_t skStart_ = 0;
  bool inMark_ = false;
  uint32_t markStart_ = 0;
  bool afterMark_ = false;  // a mark has ended since the start
  uint32_t lastEnd_ = 0;
  Boundary boundary_ = Boundary::None;  // since the last mark's end
  // The letter under way: its first mark's start, the marks held back.
  bool letterOpen_ = false;
  uint32_t letterStart_ = 0;
  Mark held_[kHeldMarks] = {};
  int heldCount_ = 0;
  bool longLetter_ = false;  // more than kHeldMarks: committed as it goes
  // The silence before the mark under way.
  Mark next_ = {};
};

// What the report shows. A figure for which nothing was keyed is empty.
struct FistFigures {
  int letters = 0;
  double seconds = 0;
  std::optional<double> charactersPerMinute;
  // Mean dash over mean dot.
  std::optional<double> dashDotRatio;
  // Percent of a dot and the space after an element that the dot takes:
  // 50 when they are equal.
  std::optional<double> weighting;
  // Mean gaps between letters and between words, in dots of the set speed
  // (3 and 7 by the book).
  std::optional<double> letterSpacing;
  std::optional<double> wordSpacing;
  // Standard deviation over mean of the dots' and the dashes' lengths, in
  // percent: 0 for marks the keyer times.
  std::optional<double> dotSpread;
  std::optional<double> dashSpread;
};

FistFigures MeasureFist(const FistTally& tally);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_FIST_TALLY_H_
