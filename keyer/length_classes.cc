#include "keyer/length_classes.h"

#include <algorithm>

namespace paxmere {

namespace {

// A split runs a few rounds at most, so that learning costs a bounded
// number of steps in the tick; from the last split it is one or two.
constexpr int kRounds = 4;

}  // namespace

struct LengthClasses::Split {
  uint32_t threshold = 0;
  int shortCount = 0;
  int longCount = 0;
  uint32_t shortMean = 0;  // in sixteenths
  uint32_t longMean = 0;
};

void LengthClasses::Reset(uint32_t shortLength, uint32_t longLength) {
  // The window starts full of what is expected, half of each class, so
  // that the first lengths keyed move the split only by their share and
  // one odd length cannot throw it; after a window's worth the operator's
  // own lengths have replaced them all.
  uint16_t low = static_cast<uint16_t>(
      std::clamp<uint32_t>(shortLength, 1, UINT16_MAX - 1));
  uint16_t high = static_cast<uint16_t>(
      std::clamp<uint32_t>(longLength, low + 1, UINT16_MAX));
  for (int i = 0; i < kWindow; ++i) lengths_[i] = i % 2 == 0 ? low : high;
  count_ = kWindow;
  next_ = 0;
  short_ = low * kScale;
  long_ = high * kScale;
  threshold_ = Between(short_, long_);
}

uint32_t LengthClasses::Between(uint32_t shortMean, uint32_t longMean) {
  // A poor fist stretches a dot by up to 40 % and shortens a dash by as
  // much, to 1.4 and 1.8 units: their middle lies 0.3 of the way from the
  // short class to the long one, not half way.
  return shortMean + (longMean - shortMean) * 3 / 10;
}

LengthClasses::Split LengthClasses::SplitAt(uint32_t threshold) const {
  Split split;
  split.threshold = threshold;
  uint32_t shortSum = 0, longSum = 0;
  for (int i = 0; i < count_; ++i) {
    uint32_t length = lengths_[i] * kScale;
    if (length < threshold) {
      shortSum += length;
      ++split.shortCount;
    } else {
      longSum += length;
      ++split.longCount;
    }
  }
  if (split.shortCount > 0) split.shortMean = shortSum / split.shortCount;
  if (split.longCount > 0) split.longMean = longSum / split.longCount;
  return split;
}

bool LengthClasses::TwoClasses(const Split& split) {
  // Dashes are rarely under 2.5 dots and letter gaps under 2.5 element
  // gaps, while the widest jitter of one kind, 0.6 to 1.4, splits into
  // halves whose means are well under twice apart.
  return split.shortCount > 0 && split.longCount > 0 &&
         split.longMean >= 2 * split.shortMean;
}

void LengthClasses::ScaleTo(uint32_t mean) {
  uint32_t from = uint64_t{mean} < threshold_ ? short_ : long_;
  auto scaled = [mean, from](uint32_t value) {
    return static_cast<uint32_t>(uint64_t{value} * mean / from);
  };
  short_ = std::max<uint32_t>(scaled(short_), 1);
  long_ = std::max(scaled(long_), short_ + 1);
  threshold_ = std::clamp(scaled(threshold_), short_ + 1, long_);
}

void LengthClasses::Learn(uint16_t length) {
  lengths_[next_] = length;
  next_ = (next_ + 1) % kWindow;
  count_ = std::min(count_ + 1, kWindow);

  Split split = SplitAt(threshold_);
  if (split.shortCount == 0 || split.longCount == 0) {
    // All on one side of the old threshold: the window may still hold two
    // kinds, both now longer or shorter than before. Try them between its
    // extremes.
    auto [low, high] =
        std::minmax_element(lengths_.begin(), lengths_.begin() + count_);
    split = SplitAt(Between(*low * kScale, *high * kScale));
  }
  for (int round = 0; round < kRounds && TwoClasses(split); ++round) {
    uint32_t threshold = Between(split.shortMean, split.longMean);
    if (threshold == split.threshold) break;
    split = SplitAt(threshold);
  }
  if (TwoClasses(split)) {
    short_ = split.shortMean;
    long_ = split.longMean;
    threshold_ = Between(short_, long_);
    return;
  }
  // One kind only (a run of E, I, S, H and 5, say): it is the class whose
  // side of the threshold its mean falls on, and the other class keeps its
  // proportion to it.
  uint32_t sum = 0;
  for (int i = 0; i < count_; ++i) sum += lengths_[i] * kScale;
  ScaleTo(sum / count_);
}

}  // namespace paxmere
