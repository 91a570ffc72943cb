#include "sound/tone_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace paxmere {

ToneGenerator::ToneGenerator(int sampleRate, double rampSeconds,
                             float amplitude)
    : sampleRate_(std::max(sampleRate, 1)), amplitude_(amplitude) {
  int steps =
      std::max(1, static_cast<int>(std::lround(rampSeconds * sampleRate_)));
  ramp_.resize(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    double x = std::numbers::pi * i / steps;
    ramp_[i] = static_cast<float>(0.5 - 0.5 * std::cos(x));
  }
}

void ToneGenerator::SetPitch(uint16_t hz) {
  if (hz == hz_) return;
  hz_ = hz;
  // A pitch at or above half the sample rate cannot be rendered; it would
  // alias to some other audible pitch, so it is held just below.
  double nyquist = sampleRate_ / 2.0;
  step_ = std::min(static_cast<double>(hz), nyquist - 1) / sampleRate_;
}

void ToneGenerator::Render(uint16_t hz, float* out, int n) {
  if (hz != 0) SetPitch(hz);
  int top = rampSamples();
  for (int i = 0; i < n; ++i) {
    if (hz != 0) {
      if (level_ < top) ++level_;
    } else if (level_ > 0) {
      --level_;
    }
    if (level_ == 0) {
      out[i] = 0.0f;
      phase_ = 0;  // every tone starts at a zero crossing
      continue;
    }
    float s = static_cast<float>(std::sin(2 * std::numbers::pi * phase_));
    out[i] = amplitude_ * ramp_[level_] * s;
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace paxmere
