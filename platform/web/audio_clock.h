// The tick on the audio clock. Once the page's sound runs, the ticks fall
// every 3414 µs of audio time, counted in samples of the audio context
// from the sample the sound stood at when the clock started: tick n falls
// at origin + n × 3414 µs × rate, rounded down. The keyer and the sidetone
// so share one clock, which browser timers (clamped, throttled, drifting
// from the sound card) cannot give. The web platform runs each tick on the
// page's thread once the audio has reached its sample, and stamps the tone
// changes of a tick with its sample plus a constant latency, by which the
// page's thread must have run it; the sound then plays every change at its
// tick's exact sample. Plain arithmetic, so that it is tested natively.

#ifndef PAXMERE_PLATFORM_WEB_AUDIO_CLOCK_H_
#define PAXMERE_PLATFORM_WEB_AUDIO_CLOCK_H_

#include <cstdint>

namespace paxmere {

class AudioClock {
 public:
  // Ticks from the sample `frame` on, at sampleRate samples a second; tone
  // changes sound latencyFrames after their tick.
  void Start(int sampleRate, int64_t frame, int64_t latencyFrames);
  // Back to the page's timers (the sound stopped).
  void Stop() { running_ = false; }
  bool running() const { return running_; }
  int sampleRate() const { return sampleRate_; }
  int64_t latencyFrames() const { return latency_; }

  // The sample at which the next tick falls due.
  int64_t NextTickFrame() const { return FrameOf(next_); }
  // The next tick has run.
  void TickRan() { ++next_; }
  // Passes over the ticks due more than `most` ticks before the sample
  // `now` (the page was hidden and its thread slowed to a crawl); how many.
  uint64_t DropBehind(int64_t now, uint64_t most);

  // Where a tone change made now sounds: the latest tick's sample plus the
  // latency.
  int64_t ChangeFrame() const {
    return FrameOf(next_ == 0 ? 0 : next_ - 1) + latency_;
  }
  // The sound is known before this sample: a change comes no earlier than
  // the next tick's.
  int64_t KnownFrame() const { return FrameOf(next_) + latency_; }

  // Milliseconds of audio from the sample `now` to `frame`.
  double MsBetween(int64_t now, int64_t frame) const {
    return static_cast<double>(frame - now) * 1000.0 / sampleRate_;
  }

 private:
  int64_t FrameOf(uint64_t tick) const;

  bool running_ = false;
  int sampleRate_ = 48000;
  int64_t origin_ = 0;
  int64_t latency_ = 0;
  uint64_t next_ = 0;  // ticks since the origin, the next one's number
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_AUDIO_CLOCK_H_
