/*
 * Measures a stretch of samples in a single pass, either the strength of one pitch through a
 * two-state recurrence or the overall RMS; an empty stretch gives 0.
 */
#include "sound/tone_measure_testutil.h"

#include <cmath>
#include <numbers>

namespace paxmere {

double ToneAmplitude(const std::vector<float>& samples, size_t from, size_t to,
                     double hz, int rate) {
  if (to <= from) return 0;
  double w = 2 * std::numbers::pi * hz / rate;
  double c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    double s0 = samples[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  // A sine of peak a over N samples leaves a root near a*N/2, hence 2/N; rounding below zero would
  // otherwise give NaN.
  return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(to - from);
}

double Rms(const std::vector<float>& samples, size_t from, size_t to) {
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double{samples[i]} * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace paxmere
