/*
 * Mixes the sidetone, the station, an interfering signal and noise into one buffer of samples.
 * Render works in pieces of at most kChunk: the sidetone overwrites the piece, then the other
 * layers are added through the shared scratch_. SetConditions and StartQrm only set state that the
 * next Render uses. A tone switched off is still rendered until it is silent, so that it ends on
 * its ramp and not with a click.
 */
#include "sound/band_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace paxmere {

namespace {

constexpr double kRampSeconds = 0.005;

int64_t MsToSamples(uint16_t ms, int rate) {
  // Widened before multiplying, since 65535 ms at 48000 samples a second exceeds 32 bits signed.
  // Fractions are dropped: 5 ms at 44100 gives 220.
  return static_cast<int64_t>(ms) * rate / 1000;
}

}  // namespace

BandMixer::BandMixer(int sampleRate)
    : sidetone_(sampleRate, kRampSeconds, kToneAmplitude),
      station_(sampleRate, kRampSeconds, kToneAmplitude),
      interference_(sampleRate, kRampSeconds, kToneAmplitude) {
  // A raised cosine from 0 to 1. The extra entry lets index 0 be silence and the last index full
  // strength.
  int steps = sidetone_.rampSamples();
  ramp_.resize(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    ramp_[i] =
        static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / steps));
  }
  // A step equal to the count means that no signal is playing.
  qrmStep_ = qrm_.count;
}

void BandMixer::SetConditions(const BandConditions& conditions) {
  conditions_ = conditions;
  // A clean band carries no other signal: one still keying falls away.
  if (conditions.off()) StopQrm();
  int16_t qrn = std::clamp<int16_t>(conditions.qrn, 0, kMostQrn);
  // At 0 the old noiseSigma_ is kept, because MixNoise still needs it while the noise fades out.
  if (qrn > 0) {
    // The noise's deviation against the station's RMS under conditions.
    double stationRms = kToneAmplitude * kBandStationGain / std::sqrt(2.0);
    // Level 4 gives 18 dB, noise of about 0.126 times the station's RMS; level 10 gives 0 dB,
    // equal strength.
    double snrDb = kQrnTopSnrDb - 3.0 * qrn;
    noiseSigma_ = static_cast<float>(stationRms * std::pow(10, -snrDb / 20));
  }
  // The part of a fading cycle that passes in one sample. fadePhase_ is not reset, so new
  // conditions carry on from the present point.
  fadeStep_ = conditions.fading()
                  ? std::clamp<int16_t>(conditions.qsbRate, 0, 600) / 60.0 /
                        sampleRate()
                  : 0;
}

void BandMixer::StartQrm(const QrmSignal& signal) {
  qrm_ = signal;
  qrm_.count = std::clamp(qrm_.count, 0, QrmSignal::kMostSteps);
  qrmStep_ = 0;
  qrmLeft_ = qrm_.count > 0 ? MsToSamples(qrm_.steps[0], sampleRate()) : 0;
}

double BandMixer::StationGain() const {
  if (conditions_.off()) return 1.0;
  double gain = kBandStationGain;
  if (conditions_.fading()) {
    double depth = std::clamp<int16_t>(conditions_.qsbDepth, 0, 100) / 100.0;
    // Full strength at phase 0 and weakest at 0.5, where a depth of 80 leaves 0.2 of the gain.
    gain *=
        1 - depth * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * fadePhase_));
  }
  return gain;
}

float BandMixer::NextUniform() {
  // xorshift32: a few operations a sample, no state beyond one word.
  uint32_t x = noiseState_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  noiseState_ = x;
  // The top 24 bits fit a float exactly and are scaled to -1 up to, but not including, 1.
  return static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void BandMixer::MixStation(uint16_t stationHz, float* out, int n, bool alone) {
  station_.Render(stationHz, scratch_, n);
  if (conditions_.off()) {
    // The clean band: the station exactly as the single tone sounded.
    for (int i = 0; i < n; ++i) {
      out[i] = alone ? scratch_[i] : out[i] + scratch_[i];
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    // Worked out for each sample, as the fading moves on with it.
    out[i] += static_cast<float>(StationGain()) * scratch_[i];
    if (fadeStep_ > 0) {
      fadePhase_ += fadeStep_;
      if (fadePhase_ >= 1) fadePhase_ -= 1;
    }
  }
}

void BandMixer::MixQrm(float* out, int n) {
  int done = 0;
  float gain =
      kBandStationGain * std::clamp<int16_t>(qrm_.level, 0, 100) / 100.0f;
  while (done < n) {
    // A loop, because steps of 0 ms must be passed over: a signal that begins with tone has a
    // first silence of that length.
    while (qrmStep_ < qrm_.count && qrmLeft_ <= 0) {
      ++qrmStep_;
      if (qrmStep_ < qrm_.count) {
        qrmLeft_ = MsToSamples(qrm_.steps[qrmStep_], sampleRate());
      }
    }
    // Odd steps sound; once the steps are over the tone falls away.
    bool sounding = qrmStep_ < qrm_.count && qrmStep_ % 2 == 1;
    int take = n - done;
    if (qrmStep_ < qrm_.count) {
      // Cut at the end of the step, so that the tone switches on the exact sample even in the
      // middle of a piece.
      take = static_cast<int>(std::min<int64_t>(take, qrmLeft_));
      qrmLeft_ -= take;
    }
    interference_.Render(sounding ? qrm_.hz : 0, scratch_, take);
    for (int i = 0; i < take; ++i) out[done + i] += gain * scratch_[i];
    done += take;
  }
}

void BandMixer::MixNoise(float* out, int n) {
  bool on = conditions_.qrn > 0;
  int top = static_cast<int>(ramp_.size()) - 1;
  for (int i = 0; i < n; ++i) {
    if (on) {
      // One ramp entry a sample, so noise swells and dies away over the ramp when switched.
      if (noiseLevel_ < top) ++noiseLevel_;
    } else if (noiseLevel_ > 0) {
      --noiseLevel_;
    }
    if (noiseLevel_ == 0) continue;
    // Three uniform draws add up to a bell-shaped noise of deviation
    // noiseSigma_ that never strays beyond three of it.
    float u = NextUniform() + NextUniform() + NextUniform();
    // A draw between -1 and 1 has a variance of 1/3, so the sum of three has a deviation of 1 and
    // needs only noiseSigma_.
    out[i] += ramp_[noiseLevel_] * noiseSigma_ * u;
  }
}

void BandMixer::Render(uint16_t sidetoneHz, uint16_t stationHz, float* out,
                       int n) {
  for (int done = 0; done < n; done += kChunk) {
    int m = std::min(kChunk, n - done);
    float* chunk = out + done;
    sidetone_.Render(sidetoneHz, chunk, m);
    // Asked after rendering, so a sidetone still dying away in this piece counts as sounding and
    // the station is added to it instead of replacing it.
    bool sidetoneQuiet = sidetoneHz == 0 && sidetone_.silent();
    if (stationHz != 0 || !station_.silent()) {
      MixStation(stationHz, chunk, m, sidetoneQuiet);
    } else if (!conditions_.off() && fadeStep_ > 0) {
      // The fading goes on between the elements.
      fadePhase_ = std::fmod(fadePhase_ + fadeStep_ * m, 1.0);
    }
    if (qrmPlaying() || !interference_.silent()) MixQrm(chunk, m);
    if (conditions_.qrn > 0 || noiseLevel_ > 0) MixNoise(chunk, m);
    if (!conditions_.off() || qrmPlaying()) {
      for (int i = 0; i < m; ++i) chunk[i] = std::clamp(chunk[i], -1.0f, 1.0f);
    }
  }
}

}  // namespace paxmere
