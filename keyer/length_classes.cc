#include "keyer/length_classes.h"

#include <algorithm>
#include <bit>

namespace paxmere {

namespace {

// log2 of a length in 256ths, the fraction taken as linear between powers
// of two (at most 0.09 off): what counts in a fist is proportion, a dot
// 40 % long as much as a dash 40 % short, and this is cheap and the same on
// every machine.
int32_t Log2(uint32_t length) {
  uint32_t value = std::max<uint32_t>(length, 1);
  int bits = std::bit_width(value) - 1;
  uint32_t mantissa = bits >= 8 ? value >> (bits - 8) : value << (8 - bits);
  return bits * 256 + static_cast<int32_t>(mantissa - 256);
}

// a half as long again as b, or more.
bool MuchLonger(uint32_t a, uint32_t b) {
  return 2 * uint64_t{a} > 3 * uint64_t{b};
}

// a longer than b by a 24th or more: as far as the split of a fist's
// overlapping dots and dashes moves between its whole window and its last
// lengths by luck alone.
bool DriftedLonger(uint32_t a, uint32_t b) {
  return 24 * uint64_t{a} > 25 * uint64_t{b};
}

// Takes in into sorted, count lengths long, and one longer after.
void Insert(uint16_t* sorted, int count, uint16_t in) {
  uint16_t* end = sorted + count;
  uint16_t* at = std::upper_bound(sorted, end, in);
  std::copy_backward(at, end, end + 1);
  *at = in;
}

// Puts in in the place of out, which sorted holds.
void Replace(uint16_t* sorted, int count, uint16_t out, uint16_t in) {
  uint16_t* end = sorted + count;
  uint16_t* gone = std::lower_bound(sorted, end, out);
  std::copy(gone + 1, end, gone);
  Insert(sorted, count - 1, in);
}

// After a change of speed the short window serves for three of its
// lengths' worth, until the hand has settled at its new speed; at the
// start, only until the lengths filled in are gone.
constexpr int kSettleAfterChange = 3 * LengthClasses::kStartWindow;

}  // namespace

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
  next_ = 0;
  count_ = kStartWindow;
  untilWider_ = kStartWindow;
  SortWindows();
  changedRun_ = 0;
  short_ = low * kScale;
  long_ = high * kScale;
  threshold_ = ClassBoundary(short_, long_);
}

uint32_t ClassBoundary(uint32_t shortMean, uint32_t longMean) {
  // A poor fist stretches a dot by up to 40 % and shortens a dash by as
  // much, to 1.4 and 1.8 units: their middle lies 0.3 of the way from the
  // short class to the long one, not half way.
  return shortMean + (longMean - shortMean) * 3 / 10;
}

void LengthClasses::ScaleTo(uint32_t mean) {
  uint32_t from = mean < threshold_ ? short_ : long_;
  auto scaled = [mean, from](uint32_t value) {
    return static_cast<uint32_t>(uint64_t{value} * mean / from);
  };
  short_ = std::max<uint32_t>(scaled(short_), 1);
  long_ = std::max(scaled(long_), short_ + 1);
  threshold_ = std::clamp(scaled(threshold_), short_ + 1, long_);
}

LengthClasses::Split LengthClasses::BestSplit(const uint16_t* sorted,
                                              int count) {
  // The split of the sorted lengths that leaves each class the least
  // spread in proportion (the largest spread between the classes' mean
  // logs): it is found whatever the last split was, so neither a change of
  // speed nor a middle length can hold it in a wrong place.
  int64_t logTotal = 0;
  for (int i = 0; i < count; ++i) logTotal += Log2(sorted[i]);
  int best = 0;
  int64_t bestSpread = -1;
  int64_t logBelow = 0;
  for (int k = 1; k < count; ++k) {
    logBelow += Log2(sorted[k - 1]);
    if (sorted[k - 1] == sorted[k]) continue;
    int64_t logAbove = logTotal - logBelow;
    // k (n - k) (mean below - mean above)^2, times n: the spread between
    // the classes, without a division.
    int64_t difference = logBelow * (count - k) - logAbove * k;
    int64_t spread = difference * difference / (int64_t{k} * (count - k));
    if (spread > bestSpread) {
      bestSpread = spread;
      best = k;
    }
  }
  Split split;
  uint32_t sum = 0, below = 0;
  for (int i = 0; i < count; ++i) {
    sum += sorted[i] * kScale;
    if (i < best) below += sorted[i] * kScale;
  }
  split.mean = sum / count;
  split.shortCount = best;
  split.longCount = count - best;
  if (best > 0) {
    split.shortMean = below / best;
    split.longMean = (sum - below) / (count - best);
    // Dashes are rarely under 2.5 dots, while the widest jitter of one
    // kind, 0.6 to 1.4, splits into halves whose means are well under
    // twice apart.
    split.twoKinds = split.longMean >= 2 * split.shortMean;
  }
  return split;
}

uint16_t LengthClasses::Newest(int age) const {
  return lengths_[(next_ + kWindow - 1 - age) % kWindow];
}

void LengthClasses::SortWindows() {
  for (int i = 0; i < count_; ++i) sortedWhole_[i] = Newest(i);
  std::sort(sortedWhole_.begin(), sortedWhole_.begin() + count_);
  for (int i = 0; i < kStartWindow; ++i) sortedLately_[i] = Newest(i);
  std::sort(sortedLately_.begin(), sortedLately_.end());
}

LengthClasses::Split LengthClasses::CurrentSplit() const {
  Split whole = BestSplit(sortedWhole_.data(), count_);
  if (count_ <= kStartWindow) return whole;
  // A change of speed moves both classes of the last lengths the same
  // way and clear of the whole window's; there the long window would
  // follow it late.
  Split lately = BestSplit(sortedLately_.data(), kStartWindow);
  if (!whole.twoKinds || !lately.twoKinds) return whole;
  bool faster = DriftedLonger(whole.shortMean, lately.shortMean) &&
                DriftedLonger(whole.longMean, lately.longMean);
  bool slower = DriftedLonger(lately.shortMean, whole.shortMean) &&
                DriftedLonger(lately.longMean, whole.longMean);
  return faster || slower ? lately : whole;
}

void LengthClasses::Take(uint16_t length) {
  uint16_t outOfLately = Newest(kStartWindow - 1);
  Replace(sortedLately_.data(), kStartWindow, outOfLately, length);
  if (untilWider_ == 0 && count_ < kWindow) {
    Insert(sortedWhole_.data(), count_, length);
    ++count_;
  } else {
    untilWider_ = std::max(untilWider_ - 1, 0);
    Replace(sortedWhole_.data(), count_, Newest(count_ - 1), length);
  }
  lengths_[next_] = length;
  next_ = (next_ + 1) % kWindow;
}

void LengthClasses::Learn(uint16_t length) {
  Take(std::max<uint16_t>(length, 1));

  // When the last few lengths hold two kinds that the threshold no longer
  // parts (the hand has slowed until its dots pass for dashes, or sped up
  // until its dashes pass for dots), or both kinds are half as long again
  // or shorter by as much (the hand's speed has changed, not one element),
  // they alone stand for the hand from now on, rather than waiting for a
  // whole window of them.
  std::array<uint16_t, kRecent> recent;
  for (int i = 0; i < kRecent; ++i) recent[i] = Newest(i);
  std::sort(recent.begin(), recent.end());
  // Only plain evidence counts: two of each kind, well apart, so that a
  // poor fist's shortest dot among its long ones does not pass for it.
  Split last = BestSplit(recent.data(), kRecent);
  bool plain = last.shortCount >= 2 && last.longCount >= 2 &&
               2 * last.longMean >= 5 * last.shortMean;
  bool changed =
      plain && (last.shortMean >= threshold_ || last.longMean < threshold_ ||
                (MuchLonger(last.shortMean, short_) &&
                 MuchLonger(last.longMean, long_)) ||
                (MuchLonger(short_, last.shortMean) &&
                 MuchLonger(long_, last.longMean)));
  // A very uneven hand's few lengths now and then look like a change of
  // speed; a real change shows in every length that follows.
  changedRun_ = changed ? changedRun_ + 1 : 0;
  if (changedRun_ >= kChangedRun) {
    for (int i = 0; i < kWindow; ++i) lengths_[i] = recent[i % kRecent];
    count_ = kStartWindow;
    untilWider_ = kSettleAfterChange;
    SortWindows();
    changedRun_ = 0;
  }

  Split split = CurrentSplit();
  if (split.twoKinds) {
    short_ = split.shortMean;
    long_ = split.longMean;
    threshold_ = ClassBoundary(short_, long_);
    return;
  }
  // One kind only (a run of E, I, S, H and 5, say): it is the class whose
  // side of the threshold its mean falls on, and the other class keeps its
  // proportion to it.
  ScaleTo(split.mean);
}

}  // namespace paxmere
