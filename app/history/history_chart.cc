/*
 * Turns history entries into a chart of two series on round scales, and single values into bar
 * heights. ChartOf finds the row for the kind in kKindCharts, keeps the latest runs and reads each
 * series' field by name. The dates and both series share one index: position i is the same run in
 * all three.
 */
#include "app/history/history_chart.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "runtime/messages.h"

namespace paxmere {

namespace {

struct SeriesField {
  MessageId label;
  const char* field;
};

// The two series of each kind, the upper one first.
constexpr SeriesField kDrillSeries[2] = {
    {msgSuccessRate, "rate"},
    {msgCharactersAMinute, "speed"},
};
constexpr SeriesField kReadingSeries[2] = {
    {msgCharactersAMinute, "speed"},
    {msgCharactersSent, "characters"},
};
constexpr SeriesField kCourseSeries[2] = {
    {msgScore, "score"},
    {msgLesson, "lesson"},
};

struct KindChart {
  HistoryKind kind;
  MessageId title;
  const SeriesField* series;
};
constexpr KindChart kKindCharts[] = {
    {HistoryKind::Drill, msgSkillDrill, kDrillSeries},
    {HistoryKind::Reading, msgReadingPractice, kReadingSeries},
    {HistoryKind::Course, msgCourse, kCourseSeries},
};

const KindChart& ChartFor(HistoryKind kind) {
  for (const KindChart& chart : kKindCharts) {
    if (chart.kind == kind) return chart;
  }
  // A kind without a row gets the first one, so the drill's row must stay first.
  return kKindCharts[0];
}

// A statistics label without its blanks and colon: " Total call: " is
// "Total call".
ShortString Bare(const ShortString& label) {
  std::string_view text = label.view();
  while (!text.empty() && (text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
    text.remove_suffix(1);
  }
  return ShortString(text);
}

std::optional<double> Charted(const HistoryEntry& entry, const char* field) {
  std::optional<double> value = entry.Number(field);
  if (value && (*value < 0 || *value > kMostCharted)) return std::nullopt;
  return value;
}

}  // namespace

// Tries 1, 2, 5, 10, 20, 50 and so on: 230 passes over 200 and ends at 500, while 0 gives 1.
double ScaleTop(double largest) {
  double power = 1;
  for (;;) {
    for (double step : {1.0, 2.0, 5.0}) {
      if (step * power >= largest) return step * power;
    }
    power *= 10;
  }
}

int BarSteps(double value, double top, int steps) {
  // The negated tests also catch NaN, and no division by a zero top follows.
  if (!(value > 0) || !(top > 0)) return 0;
  int reached = static_cast<int>(std::lround(value / top * steps));
  // On 12 steps to 500, 0.01 rounds to 0 and is raised to 1; 600 gives 14 and is cut to 12.
  return std::clamp(reached, 1, steps);
}

HistoryChart ChartOf(const std::vector<HistoryEntry>& entries,
                     HistoryKind kind) {
  HistoryChart chart;
  chart.kind = kind;
  const KindChart& kindChart = ChartFor(kind);
  chart.title = Message(kindChart.title);
  const SeriesField* fields = kindChart.series;

  std::vector<const HistoryEntry*> runs;
  for (const HistoryEntry& entry : entries) {
    if (entry.kind == kind) runs.push_back(&entry);
  }
  if (runs.size() > kChartRuns) {
    // The oldest come first, so 40 runs lose their first 8.
    runs.erase(runs.begin(), runs.end() - kChartRuns);
  }
  for (const HistoryEntry* run : runs) chart.when.push_back(run->when);
  for (int s = 0; s < 2; ++s) {
    ChartSeries& series = chart.series[s];
    series.label = Bare(Message(fields[s].label));
    double largest = 0;
    for (const HistoryEntry* run : runs) {
      std::optional<double> value = Charted(*run, fields[s].field);
      if (value) largest = std::max(largest, *value);
      // A missing figure is pushed too, to keep the series in step with the dates.
      series.values.push_back(value);
    }
    series.top = ScaleTop(largest);
  }
  return chart;
}

}  // namespace paxmere
