// The history chart: the last runs of one kind (Skill Drill, reading
// practice or the course's rounds) from the history file, as two series of
// figures over time, each on a scale from 0 to a round number. The main menu's
// chart screen draws it in code page 437 block characters and `paxmere
// --history-svg` as an SVG file, both from the same chart.
//
// The drill's series are its success rate (successes an hour) and the
// answered stations' mean speed; reading practice's its speed and the
// characters sent; the course's the score of each round and its lesson. A run
// without a figure, or with one that is below 0 or above kMostCharted, has no
// bar in that series.

#ifndef PAXMERE_APP_HISTORY_HISTORY_CHART_H_
#define PAXMERE_APP_HISTORY_HISTORY_CHART_H_

#include <optional>
#include <string>
#include <vector>

#include "app/records/history_file.h"
#include "base/short_string.h"
#include "platform/platform.h"

namespace paxmere {

// The most runs a chart shows: the last ones.
inline constexpr int kChartRuns = 32;
inline constexpr double kMostCharted = 99999;

struct ChartSeries {
  ShortString label;  // in the current language
  // One for each run of the chart, oldest first.
  std::vector<std::optional<double>> values;
  // The top of the scale: 1, 2 or 5 times a power of ten, at least 1,
  // at or above every value.
  double top = 1;
};

struct HistoryChart {
  HistoryKind kind = HistoryKind::Drill;
  ShortString title;            // the exercise's name
  std::vector<LocalTime> when;  // of each run, oldest first
  ChartSeries series[2];
};

// The chart of the last runs of kind among entries (oldest first); a
// kind without a chart (keying practice) gets the drill's.
HistoryChart ChartOf(const std::vector<HistoryEntry>& entries,
                     HistoryKind kind);

// The round number a scale ends at for a largest value.
double ScaleTop(double largest);
// How many of steps a bar of value reaches on a scale up to top: at least
// one for any value above 0, so that no run that did something looks idle.
int BarSteps(double value, double top, int steps);

}  // namespace paxmere

#endif  // PAXMERE_APP_HISTORY_HISTORY_CHART_H_
