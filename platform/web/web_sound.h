// The sidetone of the browser, rendered on the page's thread by the same
// raised-cosine generator as on Linux and handed in blocks to the page's
// AudioWorklet, which plays each sample at its own position in the audio
// context. Every tone change carries the sample it sounds from (its tick's
// sample plus the latency, see AudioClock), and the platform renders only
// up to the sample before which every change is known, so each change
// lands at its sample exactly. Change is called from the tick: it neither
// allocates nor blocks. Plain C++, tested natively.

#ifndef PAXMERE_PLATFORM_WEB_WEB_SOUND_H_
#define PAXMERE_PLATFORM_WEB_WEB_SOUND_H_

#include <cstdint>
#include <memory>

#include "platform/tone_generator.h"

namespace paxmere {

class WebSound {
 public:
  static constexpr int kBlock = 4096;

  // The sound starts at the sample `frame` at sampleRate samples a second,
  // sounding what the latest change asked for.
  void Start(int sampleRate, int64_t frame);
  bool started() const { return tone_ != nullptr; }

  // From the sample `frame` on, hz (0: silence). Frames come in order; a
  // change for a sample already rendered sounds from the next one.
  void Change(int64_t frame, uint16_t hz);

  // The first sample not rendered yet.
  int64_t nextFrame() const { return next_; }
  // Renders samples from nextFrame() on, up to `end` and at most kBlock;
  // how many (0 once end is reached). They are in samples().
  int RenderBefore(int64_t end);
  const float* samples() const { return block_; }
  // Passes over the samples before `frame` unrendered, keeping the
  // generator where it stands: for a sound left far behind, whose samples
  // would come too late to be played.
  void SkipTo(int64_t frame);

 private:
  struct ToneChange {
    int64_t frame;
    uint16_t hz;
  };
  static constexpr uint32_t kChanges = 256;

  std::unique_ptr<ToneGenerator> tone_;
  // Changes not rendered yet, oldest first; when the queue is full (no
  // sound yet) the oldest counts as rendered.
  ToneChange changes_[kChanges] = {};
  uint32_t head_ = 0, tail_ = 0;
  uint16_t hz_ = 0;  // what sounds at next_
  int64_t next_ = 0;
  float block_[kBlock] = {};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_SOUND_H_
