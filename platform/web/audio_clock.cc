/*
 * Converts tick numbers to sample positions and lateness back to ticks; between starts only the
 * next tick's number moves.
 */
#include "platform/web/audio_clock.h"

#include <algorithm>

#include "base/tick.h"

namespace paxmere {

void AudioClock::Start(int sampleRate, int64_t frame, int64_t latencyFrames) {
  running_ = true;
  sampleRate_ = std::max(sampleRate, 1);
  origin_ = frame;
  latency_ = std::max<int64_t>(latencyFrames, 0);
  next_ = 0;
}

int64_t AudioClock::FrameOf(uint64_t tick) const {
  // Whole products, so that tick n's sample never drifts from n periods.
  return origin_ +
         static_cast<int64_t>(tick * kTickMicroseconds *
                              static_cast<uint64_t>(sampleRate_) / 1000000);
}

uint64_t AudioClock::DropBehind(int64_t now, uint64_t most) {
  int64_t late = now - NextTickFrame();
  if (late <= 0) return 0;
  // Rounded down to whole ticks: at 48 kHz, 163873 samples late is 1000 ticks, so a bound of 293
  // drops 707 and leaves 293.
  uint64_t behind = static_cast<uint64_t>(late) * 1000000 /
                    (static_cast<uint64_t>(kTickMicroseconds) * sampleRate_);
  if (behind <= most) return 0;
  next_ += behind - most;
  return behind - most;
}

}  // namespace paxmere
