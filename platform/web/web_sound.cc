#include "platform/web/web_sound.h"

#include <algorithm>

namespace paxmere {

void WebSound::Start(int sampleRate, int64_t frame) {
  if (tone_ == nullptr) tone_ = std::make_unique<ToneGenerator>(sampleRate);
  next_ = frame;
}

void WebSound::Change(int64_t frame, uint16_t hz) {
  if (head_ - tail_ == kChanges) {
    hz_ = changes_[tail_ % kChanges].hz;
    ++tail_;
  }
  changes_[head_ % kChanges] = {frame, hz};
  ++head_;
}

int WebSound::RenderBefore(int64_t end) {
  if (tone_ == nullptr || end <= next_) return 0;
  int n = static_cast<int>(std::min<int64_t>(end - next_, kBlock));
  int done = 0;
  while (done < n) {
    int until = n;
    if (head_ != tail_) {
      const ToneChange& change = changes_[tail_ % kChanges];
      int64_t at = change.frame - next_;
      if (at <= done) {
        hz_ = change.hz;
        ++tail_;
        continue;
      }
      until = static_cast<int>(std::min<int64_t>(n, at));
    }
    tone_->Render(hz_, block_ + done, until - done);
    done = until;
  }
  next_ += n;
  return n;
}

void WebSound::SkipTo(int64_t frame) {
  if (frame <= next_) return;
  while (head_ != tail_ && changes_[tail_ % kChanges].frame <= frame) {
    hz_ = changes_[tail_ % kChanges].hz;
    ++tail_;
  }
  next_ = frame;
}

}  // namespace paxmere
