// The recent lengths of one kind of interval that a hand times (the marks,
// or the spaces inside a word), told apart into a short and a long class:
// dots and dashes, element and letter gaps. It keeps the last lengths in a
// small window and re-splits them after each new one, so the split follows
// the operator as he speeds up or slows down, while the jitter of a real
// fist averages out over the window. The hand decoder holds two of them.
// Fixed size, no allocation: learning runs in the tick step.

#ifndef PAXMERE_KEYER_LENGTH_CLASSES_H_
#define PAXMERE_KEYER_LENGTH_CLASSES_H_

#include <array>
#include <cstdint>

namespace paxmere {

class LengthClasses {
 public:
  // Lengths kept: enough for the jitter of a poor fist to average out,
  // few enough that a change of speed is followed within a few letters.
  static constexpr int kWindow = 16;
  // Means and the threshold are kept in sixteenths of the unit of the
  // lengths, so that a dot of a few ticks still has a fine threshold.
  static constexpr uint32_t kScale = 16;

  // Starts afresh, expecting lengths near these two (in the unit of the
  // lengths; the short one taken as at least 1, the long one as longer).
  void Reset(uint32_t shortLength, uint32_t longLength);
  // True if a length belongs to the long class.
  bool IsLong(uint32_t length) const {
    return uint64_t{length} * kScale >= threshold_;
  }
  // Takes one more length into the window and splits it again.
  void Learn(uint16_t length);

  // In sixteenths of the unit.
  uint32_t shortMean() const { return short_; }
  uint32_t longMean() const { return long_; }
  uint32_t threshold() const { return threshold_; }

 private:
  struct Split;

  Split SplitAt(uint32_t threshold) const;
  // Both classes filled, and far enough apart to be two kinds and not
  // the jitter of one.
  static bool TwoClasses(const Split& split);
  // Where a length passes from the short class to the long one.
  static uint32_t Between(uint32_t shortMean, uint32_t longMean);
  // Moves the class the window's mean belongs to onto it, and the other
  // class and the threshold by the same factor.
  void ScaleTo(uint32_t mean);

  std::array<uint16_t, kWindow> lengths_{};
  int count_ = 0;
  int next_ = 0;
  uint32_t short_ = kScale;
  uint32_t long_ = 3 * kScale;
  uint32_t threshold_ = 2 * kScale;
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_LENGTH_CLASSES_H_
