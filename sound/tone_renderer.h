// Turns a record of tones into samples: each tone sounds from the tick it
// was turned on to the tick it was turned off, through the station's voice
// of the band mixer with its rise and fall, under the band's conditions,
// and each interfering signal from the tick it began. The Morse audio
// renderer plays what its simulated machine recorded through it, a line
// at a time.

#ifndef PAXMERE_SOUND_TONE_RENDERER_H_
#define PAXMERE_SOUND_TONE_RENDERER_H_

#include <cstdint>
#include <vector>

#include "sound/band_conditions.h"
#include "sound/band_mixer.h"
#include "sound/sample_sink.h"
#include "sound/tone_changes.h"

namespace paxmere {

class ToneRenderer {
 public:
  ToneRenderer(int sampleRate, const BandConditions& band, SampleSink& sink);

  // The samples up to the last of changes, the signals started on the way
  // (and those after it at its end). Changes and signals continue from the
  // last Take. False when the sink refuses samples.
  bool Take(const std::vector<ToneChange>& changes,
            const std::vector<QrmStart>& signals);
  // The silence after the last tone up to tick (the gaps that end the
  // text, which a listener or a decoder waits for), and the last fall of
  // the tone, the noise and any interference.
  bool Finish(uint64_t tick);
  // The audio written so far.
  double seconds() const { return static_cast<double>(done_) / sampleRate_; }

 private:
  static constexpr int kBlock = 1024;

  bool Start(const QrmStart& start);
  bool RenderUntil(uint64_t tick);
  bool Render(uint64_t count);

  BandMixer mixer_;
  SampleSink& sink_;
  int sampleRate_;
  uint16_t hz_ = 0;
  uint64_t done_ = 0;
  float buffer_[kBlock];
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_TONE_RENDERER_H_
