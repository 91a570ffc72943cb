/*
 * Reduces sample vectors to single numbers, with 0 as the answer for empty input.
 */
#include "bench/stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace paxmere {

double Mean(const std::vector<double>& samples) {
  if (samples.empty()) return 0;
  return std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  // Five samples at p = 50 give rank ceil(2.5) = 3, index 2; the clamp lifts rank 0, from p = 0,
  // to the smallest sample.
  size_t rank = static_cast<size_t>(std::ceil(p / 100 * samples.size()));
  size_t index = std::clamp<size_t>(rank, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + index, samples.end());
  return samples[index];
}

double Largest(const std::vector<double>& samples) {
  if (samples.empty()) return 0;
  return *std::max_element(samples.begin(), samples.end());
}

double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  double mx = Mean(x), my = Mean(y);
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  // With no spread in x, as with a single point, there is no line to fit.
  return sxx > 0 ? sxy / sxx : 0;
}

}  // namespace paxmere
