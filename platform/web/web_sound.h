// The sound of the browser, rendered on the page's thread by the same band
// mixer as on Linux (the sidetone's raised-cosine tone, a station's voice,
// the band's noise, fading and interference) and handed in blocks to the
// page's AudioWorklet, which plays each sample at its own position in the
// audio context. Every change carries the sample it sounds from (its
// tick's sample plus the latency, see AudioClock), and the platform
// renders only up to the sample before which every change is known, so
// each change lands at its sample exactly. Change is called from the tick:
// it neither allocates nor blocks. Plain C++, tested natively.

#ifndef PAXMERE_PLATFORM_WEB_WEB_SOUND_H_
#define PAXMERE_PLATFORM_WEB_WEB_SOUND_H_

#include <cstdint>
#include <memory>

#include "sound/band_conditions.h"
#include "sound/band_mixer.h"

namespace paxmere {

class WebSound {
 public:
  static constexpr int kBlock = 4096;

  // The sound starts at the sample `frame` at sampleRate samples a second,
  // sounding what the latest change asked for.
  void Start(int sampleRate, int64_t frame);
  bool started() const { return mixer_ != nullptr; }

  // From the sample `frame` on, hz (0: silence), of the sidetone or of the
  // station's voice. Frames come in order; a change for a sample already
  // rendered sounds from the next one.
  void Change(int64_t frame, uint16_t hz, bool station = false);
  // The band's conditions, and an interfering signal, from the sample
  // `frame` on. They change seconds apart, so one waiting change of each
  // is enough: a later one takes the place of one not yet rendered.
  void SetBand(int64_t frame, const BandConditions& conditions);
  void StartQrm(int64_t frame, const QrmSignal& signal);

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
    bool station;
  };
  static constexpr uint32_t kChanges = 256;

  // Takes up a tone change as rendered.
  void Apply(const ToneChange& change);

  std::unique_ptr<BandMixer> mixer_;
  // Changes not rendered yet, oldest first; when the queue is full (no
  // sound yet) the oldest counts as rendered.
  ToneChange changes_[kChanges] = {};
  uint32_t head_ = 0, tail_ = 0;
  uint16_t hz_ = 0;  // what sounds at next_
  uint16_t stationHz_ = 0;
  // The band as last set, and the sample it changes at while not rendered
  // yet (-1 when it is); likewise an interfering signal.
  BandConditions band_;
  int64_t bandAt_ = -1;
  QrmSignal qrm_;
  int64_t qrmAt_ = -1;
  int64_t next_ = 0;
  float block_[kBlock] = {};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_SOUND_H_
