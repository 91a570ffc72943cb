// The sidetone's waveform: a sine at the requested pitch whose starts and
// ends are shaped by a raised cosine, so that no element clicks. The audio
// callback of each real platform (Linux, the browser) renders each buffer
// through one, and so do the Morse audio files; it allocates nothing and
// takes no lock, and being a plain class it can be checked on a rendered
// buffer.

#ifndef PAXMERE_SOUND_TONE_GENERATOR_H_
#define PAXMERE_SOUND_TONE_GENERATOR_H_

#include <cstdint>
#include <vector>

namespace paxmere {

class ToneGenerator {
 public:
  // Rise and fall last rampSeconds each; amplitude is the peak of the sine
  // at full level (1.0 is full scale).
  ToneGenerator(int sampleRate, double rampSeconds = 0.005,
                float amplitude = 0.5f);

  // Renders n samples into out. A non-zero hz sounds that pitch: a silent
  // generator rises to full level, a sounding one changes pitch at once
  // without a jump in the waveform. hz = 0 falls to silence at the pitch
  // that was sounding. A change of request in the middle of a rise or a
  // fall turns the envelope around where it stands.
  void Render(uint16_t hz, float* out, int n);

  // True when the envelope is at zero: the output is exact silence.
  bool silent() const { return level_ == 0; }
  int sampleRate() const { return sampleRate_; }
  int rampSamples() const { return static_cast<int>(ramp_.size()) - 1; }

 private:
  void SetPitch(uint16_t hz);

  int sampleRate_;
  float amplitude_;
  // Gain at each envelope step, 0 (silent) to rampSamples (full level).
  std::vector<float> ramp_;
  int level_ = 0;
  uint16_t hz_ = 0;
  double phase_ = 0;  // in cycles, 0 <= phase_ < 1
  double step_ = 0;   // cycles per sample
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_TONE_GENERATOR_H_
