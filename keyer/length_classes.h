// The recent lengths of the marks that a hand times, told apart into a
// short and a long class: dots and dashes. It keeps the last lengths in a
// small window and re-splits them after each new one, so the split follows
// the operator as he speeds up or slows down, while the jitter of a real
// fist averages out over the window. The hand decoder holds one.
// Fixed size, no allocation: learning runs in the tick step.

#ifndef PAXMERE_KEYER_LENGTH_CLASSES_H_
#define PAXMERE_KEYER_LENGTH_CLASSES_H_

#include <array>
#include <cstdint>

namespace paxmere {

// Where a length passes from a short class to a long one, given their
// means.
uint32_t ClassBoundary(uint32_t shortMean, uint32_t longMean);

class LengthClasses {
 public:
  // Lengths kept: enough for the jitter of a poor fist to average out,
  // few enough that a change of speed is followed within a few letters.
  static constexpr int kWindow = 32;
  // Means and the threshold are kept in sixteenths of the unit of the
  // lengths, so that a dot of a few ticks still has a fine threshold.
  static constexpr uint32_t kScale = 16;

  LengthClasses() { Reset(1, 3); }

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
  // The last lengths that show a change of speed.
  static constexpr int kRecent = 8;

  struct Split {
    uint32_t mean = 0;  // of all, in sixteenths
    bool twoKinds = false;
    int shortCount = 0;
    int longCount = 0;
    uint32_t shortMean = 0;
    uint32_t longMean = 0;
  };
  static Split BestSplit(const uint16_t* lengths, int count);

  // Moves the class the window's mean belongs to onto it, and the other
  // class and the threshold by the same factor.
  void ScaleTo(uint32_t mean);

  // Always full: Reset fills it with what is expected.
  std::array<uint16_t, kWindow> lengths_;
  int next_ = 0;  // the oldest, replaced next
  // Lengths in a row whose recent ones showed a change of speed, and how
  // many it takes to follow it.
  int changedRun_ = 0;
  static constexpr int kChangedRun = 2;
  uint32_t short_ = 0;
  uint32_t long_ = 0;
  uint32_t threshold_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_LENGTH_CLASSES_H_
