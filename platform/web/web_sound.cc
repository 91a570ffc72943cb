/*
 * Turns tone, band and interference changes, each stamped with a sample, into blocks of sound.
 * Change fills a ring that RenderBefore and SkipTo empty, while band and interference have one
 * pending slot each. A change's place in a block is its frame minus next_.
 */
#include "platform/web/web_sound.h"

#include <algorithm>

namespace paxmere {

void WebSound::Start(int sampleRate, int64_t frame) {
  if (mixer_ == nullptr) {
    mixer_ = std::make_unique<BandMixer>(sampleRate);
    mixer_->SetConditions(band_);
    // The new mixer already has band_, so nothing is pending; interference asked for before this
    // first start is dropped.
    bandAt_ = qrmAt_ = -1;
  }
  next_ = frame;
}

void WebSound::Apply(const ToneChange& change) {
  (change.station ? stationHz_ : hz_) = change.hz;
}

void WebSound::Change(int64_t frame, uint16_t hz, bool station) {
  if (head_ - tail_ == kChanges) {
    Apply(changes_[tail_ % kChanges]);
    ++tail_;
  }
  changes_[head_ % kChanges] = {frame, hz, station};
  ++head_;
}

void WebSound::SetBand(int64_t frame, const BandConditions& conditions) {
  band_ = conditions;
  bandAt_ = frame;
}

void WebSound::StartQrm(int64_t frame, const QrmSignal& signal) {
  qrm_ = signal;
  qrmAt_ = frame;
}

int WebSound::RenderBefore(int64_t end) {
  if (mixer_ == nullptr || end <= next_) return 0;
  int n = static_cast<int>(std::min<int64_t>(end - next_, kBlock));
  // Where a change at sample `frame` falls in this block.
  auto offset = [this](int64_t frame) { return frame - next_; };
  int done = 0;
  while (done < n) {
    if (bandAt_ >= 0 && offset(bandAt_) <= done) {
      mixer_->SetConditions(band_);
      bandAt_ = -1;
    }
    if (qrmAt_ >= 0 && offset(qrmAt_) <= done) {
      mixer_->StartQrm(qrm_);
      qrmAt_ = -1;
    }
    // Render only as far as the nearest pending change: from next_ 0, tone changes at 1000 and
    // 3107 split a 4096 block into 1000, 2107 and 989 samples.
    int64_t until = n;
    for (int64_t at : {bandAt_, qrmAt_}) {
      if (at >= 0) until = std::min(until, offset(at));
    }
    if (head_ != tail_) {
      const ToneChange& change = changes_[tail_ % kChanges];
      // A late change has a negative offset and applies at once; of several at one sample, the
      // last wins.
      if (offset(change.frame) <= done) {
        Apply(change);
        ++tail_;
        continue;
      }
      until = std::min(until, offset(change.frame));
    }
    mixer_->Render(hz_, stationHz_, block_ + done,
                   static_cast<int>(until) - done);
    done = static_cast<int>(until);
  }
  next_ += n;
  return n;
}

void WebSound::SkipTo(int64_t frame) {
  if (frame <= next_) return;
  while (head_ != tail_ && changes_[tail_ % kChanges].frame <= frame) {
    Apply(changes_[tail_ % kChanges]);
    ++tail_;
  }
  if (mixer_ != nullptr) {
    if (bandAt_ >= 0 && bandAt_ <= frame) {
      mixer_->SetConditions(band_);
      bandAt_ = -1;
    }
    if (qrmAt_ >= 0 && qrmAt_ <= frame) qrmAt_ = -1;  // long over
  }
  next_ = frame;
}

}  // namespace paxmere
