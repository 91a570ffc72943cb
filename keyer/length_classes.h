// The recent lengths of the marks that a hand times, told apart into a
// short and a long class: dots and dashes. It keeps the last lengths in a
// small window and re-splits them after each new one, so the split follows
// the operator as he speeds up or slows down, while the jitter of a real
// fist averages out over the window. Once the hand has kept one speed for
// a while the window widens, for the split of a hand whose dots and dashes
// overlap wanders with the luck of its last few marks. The hand decoder
// holds one.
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
  // Lengths split at the start and after a change of speed: enough for
  // the jitter of a poor fist to average out, few enough that the change
  // is followed within a few letters.
  static constexpr int kStartWindow = 32;
  // Lengths split at most, once the hand has kept its speed.
  static constexpr int kWindow = 64;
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
  // sorted: count lengths, shortest first.
  static Split BestSplit(const uint16_t* sorted, int count);

  // Moves the class the window's mean belongs to onto it, and the other
  // class and the threshold by the same factor.
  void ScaleTo(uint32_t mean);

  // The length learnt age lengths ago (0 the newest).
  uint16_t Newest(int age) const;
  // Sorts the windows afresh from the lengths kept.
  void SortWindows();
  // Keeps one more length, in the ring and in both sorted windows; the
  // whole window widens by one once the lengths filled in at the start or
  // at a change of speed have had their time.
  void Take(uint16_t length);
  // The split the classes follow: the whole window's, or the last
  // kStartWindow lengths' while they show the hand changing speed.
  Split CurrentSplit() const;

  // Always full: Reset fills it with what is expected.
  std::array<uint16_t, kWindow> lengths_;
  int next_ = 0;              // the oldest, replaced next
  int count_ = kStartWindow;  // the last lengths split
  int untilWider_ = 0;        // lengths to learn before the window widens
  // The last count_ lengths and the last kStartWindow, sorted, kept as
  // each length comes so that no mark's end sorts them anew.
  std::array<uint16_t, kWindow> sortedWhole_;
  std::array<uint16_t, kStartWindow> sortedLately_;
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
