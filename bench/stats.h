// Summaries of measured samples for the benchmarks: mean, percentiles and
// the straight line through a series.

#ifndef PAXMERE_BENCH_STATS_H_
#define PAXMERE_BENCH_STATS_H_

#include <vector>

namespace paxmere {

double Mean(const std::vector<double>& samples);
// The nearest-rank percentile, p in 0..100; 0 for no samples.
double Percentile(std::vector<double> samples, double p);
double Largest(const std::vector<double>& samples);

// The slope of the least-squares line through the points (x[i], y[i]).
double Slope(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_STATS_H_
