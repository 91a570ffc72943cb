#include "platform/linux/sound_analysis_testutil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/tone_measure_testutil.h"

namespace paxmere {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

std::vector<RecordedTone> FindTones(const std::vector<float>& samples,
                                    int minGap) {
  std::vector<RecordedTone> tones;
  int64_t n = static_cast<int64_t>(samples.size());
  auto sounding = [&](int64_t i) {
    return i >= 0 && i < n && samples[i] != 0.0f && !std::isnan(samples[i]);
  };
  int64_t zeros = minGap;  // silence before the recording began
  for (int64_t i = 0; i < n; ++i) {
    if (std::isnan(samples[i])) {
      // A loss belongs to the tone it interrupts, and to no tone amid
      // silence.
      int64_t end = i;
      while (end < n && std::isnan(samples[end])) ++end;
      if (sounding(i - 1) || sounding(end)) {
        if (zeros >= minGap || tones.empty()) {
          tones.push_back(RecordedTone{i, end});
        }
        tones.back().end = end;
        zeros = 0;
      } else {
        zeros += end - i;
      }
      i = end - 1;
      continue;
    }
    if (samples[i] == 0.0f) {
      ++zeros;
      continue;
    }
    if (zeros >= minGap || tones.empty()) {
      tones.push_back(RecordedTone{i, i + 1});
    }
    tones.back().end = i + 1;
    zeros = 0;
  }
  return tones;
}

bool HasLostSamples(const std::vector<float>& samples,
                    const RecordedTone& tone) {
  for (int64_t i = tone.start; i < tone.end; ++i) {
    if (std::isnan(samples[i])) return true;
  }
  return false;
}

double MeasurePitch(const std::vector<float>& samples, int64_t from, int64_t to,
                    int sampleRate) {
  double first = -1, last = -1;
  int crossings = 0;
  for (int64_t i = std::max<int64_t>(from, 1); i < to; ++i) {
    float a = samples[i - 1], b = samples[i];
    if (a < 0 && b >= 0) {
      double at = (i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * sampleRate / (last - first);
}

SineFit FitSine(const std::vector<float>& samples, int64_t from, int64_t to,
                double hz, int sampleRate) {
  double s = 0, c = 0;
  double w = kTwoPi * hz / sampleRate;
  for (int64_t i = from; i < to; ++i) {
    s += samples[i] * std::sin(w * i);
    c += samples[i] * std::cos(w * i);
  }
  double n = static_cast<double>(std::max<int64_t>(to - from, 1));
  return SineFit{2 * std::hypot(s, c) / n, std::atan2(c, s)};
}

double EnvelopeError(const std::vector<float>& samples,
                     const RecordedTone& tone, double hz, int sampleRate,
                     int rampSamples) {
  // The full level and the phase, from the tone's steady middle.
  SineFit fit = FitSine(samples, tone.start + rampSamples,
                        tone.end - rampSamples, hz, sampleRate);
  if (fit.amplitude <= 0) return 1;
  double w = kTwoPi * hz / sampleRate;
  double worst = 0;
  for (int64_t i = tone.start; i < tone.end; ++i) {
    double carrier = std::sin(w * i + fit.phase);
    if (std::abs(carrier) < 0.5) continue;
    double envelope = samples[i] / (fit.amplitude * carrier);
    // The steps of the ramp: the first sample of a tone is its first
    // step up, the last one its last step down.
    int64_t up = i - tone.start + 1, down = tone.end - i;
    int64_t step = std::min({up, down, int64_t{rampSamples}});
    double expected =
        0.5 - 0.5 * std::cos(std::numbers::pi * step / rampSamples);
    worst = std::max(worst, std::abs(envelope - expected));
  }
  return worst;
}

double SidebandDb(const std::vector<float>& samples, int64_t from, int64_t to,
                  double hz, int sampleRate, double offsetHz) {
  auto strength = [&](double f) {
    return ToneAmplitude(samples, from, to, f, sampleRate);
  };
  double centre = strength(hz);
  if (centre <= 0) return 0;
  double worst = 0;
  // A step that is no divisor of common element lengths, so that no
  // probe falls only on the nulls of the tone's own spectrum.
  for (double d = offsetHz; d <= 4000; d += 37) {
    for (double f : {hz - d, hz + d}) {
      if (f <= 0 || f >= sampleRate / 2.0) continue;
      worst = std::max(worst, strength(f));
    }
  }
  return 20 * std::log10(std::max(worst, 1e-12) / centre);
}

}  // namespace paxmere
