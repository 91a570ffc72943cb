// The sound of the band: the user's own sidetone mixed with a calling
// station's keyed tone, its fading, the noise and an interfering signal.
// Each tone goes through its own ToneGenerator, so every element keeps its
// raised-cosine edges; the noise rises and falls along the same curve when
// it is switched. The sidetone is never faded and never noisy.
//
// The audio callbacks of the real platforms (Linux, the browser) and the
// tone renderer of the Morse audio files (tone_renderer.h) render every
// buffer through one. Render allocates
// nothing, takes no lock and costs a bounded amount a sample; the noise
// comes from a small generator of its own. A clean band gives exactly the
// samples of a single ToneGenerator, so that it adds nothing to the sound:
// the sidetone, or the station's tone at the same level.

#ifndef PAXMERE_SOUND_BAND_MIXER_H_
#define PAXMERE_SOUND_BAND_MIXER_H_

#include <cstdint>
#include <vector>

#include "sound/band_conditions.h"
#include "sound/tone_generator.h"

namespace paxmere {

class BandMixer {
 public:
  // The peak of a tone on a clean band (the sidetone's always).
  static constexpr float kToneAmplitude = 0.5f;
  // A station's strength under band conditions, as a share of that peak:
  // the noise and the interference need room beside it.
  static constexpr float kBandStationGain = 0.5f;

  explicit BandMixer(int sampleRate);

  // Takes effect from the next sample rendered; a clean band ends the
  // interfering signal.
  void SetConditions(const BandConditions& conditions);
  const BandConditions& conditions() const { return conditions_; }
  // Starts an interfering signal from the next sample on (a copy is kept);
  // one that still plays gives way to it.
  void StartQrm(const QrmSignal& signal);
  void StopQrm() { qrmStep_ = qrm_.count; }
  bool qrmPlaying() const { return qrmStep_ < qrm_.count; }

  // Renders n samples into out: the sidetone at sidetoneHz and the
  // station's tone at stationHz (0 for silence), under the conditions.
  void Render(uint16_t sidetoneHz, uint16_t stationHz, float* out, int n);

  // True when nothing sounds: no tone, no noise, no interference.
  bool silent() const {
    return sidetone_.silent() && station_.silent() && interference_.silent() &&
           noiseLevel_ == 0 && !qrmPlaying();
  }
  int sampleRate() const { return sidetone_.sampleRate(); }
  // The samples of a rise or a fall.
  int rampSamples() const { return sidetone_.rampSamples(); }
  // The station's gain now, fading included (for the tests).
  double StationGain() const;

 private:
  static constexpr int kChunk = 256;

  void MixStation(uint16_t stationHz, float* out, int n, bool alone);
  void MixQrm(float* out, int n);
  void MixNoise(float* out, int n);
  float NextUniform();

  ToneGenerator sidetone_;
  ToneGenerator station_;
  ToneGenerator interference_;
  BandConditions conditions_;
  // Fading: where the slow cycle stands, in cycles, and its step a sample.
  double fadePhase_ = 0;
  double fadeStep_ = 0;
  // The noise: its standard deviation at full level, its envelope (0 to
  // the ramp's last step) and the generator's state.
  float noiseSigma_ = 0;
  std::vector<float> ramp_;
  int noiseLevel_ = 0;
  uint32_t noiseState_ = 0x9E3779B9u;
  // The interfering signal and where it stands.
  QrmSignal qrm_;
  int qrmStep_ = 0;
  int64_t qrmLeft_ = 0;  // samples left in the current step
  float scratch_[kChunk];
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_BAND_MIXER_H_
