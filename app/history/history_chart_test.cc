/*
 * Checks which runs and figures ChartOf takes from entries built in memory, and compares ScaleTop
 * and BarSteps with tables of worked cases around their rounding limits.
 */
#include "app/history/history_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/messages.h"

namespace paxmere {
namespace {

// Runs differ in date only by day; month, hour and minute are fixed.
HistoryEntry Entry(HistoryKind kind, int day,
                   std::vector<HistoryField> fields) {
  HistoryEntry entry;
  entry.when = {2026, 1, day, 18, 0};
  entry.kind = kind;
  entry.fields = std::move(fields);
  return entry;
}

// Of 40 drill runs between reading runs, the chart holds the last 32,
// oldest first, and nothing of the other kinds.
TEST(HistoryChartTest, KeepsTheLastRunsOfItsKind) {
  std::vector<HistoryEntry> entries;
  for (int i = 1; i <= 40; ++i) {
    // The rate doubles as the run's number. The day stays within 1 to 28, so run 9, the first one
    // kept, falls on day 10.
    entries.push_back(Entry(HistoryKind::Drill, i % 28 + 1,
                            {{"rate", std::to_string(i)}, {"speed", "100"}}));
    // A speed of 999 let in from another kind would lift the second scale from 100 to 1000.
    entries.push_back(Entry(HistoryKind::Reading, 1, {{"speed", "999"}}));
    entries.push_back(Entry(HistoryKind::Keying, 1, {{"speed", "999"}}));
  }
  HistoryChart chart = ChartOf(entries, HistoryKind::Drill);
  ASSERT_EQ(chart.when.size(), static_cast<size_t>(kChartRuns));
  ASSERT_EQ(chart.series[0].values.size(), static_cast<size_t>(kChartRuns));
  EXPECT_EQ(chart.series[0].values.front(), 9);
  EXPECT_EQ(chart.series[0].values.back(), 40);
  EXPECT_EQ(chart.when.front().day, 10);
  EXPECT_EQ(chart.series[0].top, 50);
  EXPECT_EQ(chart.series[1].top, 100) << "no reading speed among them";
  EXPECT_EQ(chart.title.view(), Message(msgSkillDrill).view());
  // The expected label is English text, so this needs English messages.
  EXPECT_EQ(chart.series[0].label.view(), "Success rate (c/h)");
}

// A figure that is missing, no number, below 0 or beyond what is charted
// leaves its run without a bar, and out of the scale.
TEST(HistoryChartTest, OddFiguresHaveNoBar) {
  // nullptr leaves the field out altogether, unlike the empty string, which is stored as a value.
  // 100000 is just one above kMostCharted.
  const char* odd[] = {nullptr, "abc", "-5", "100000", "1e9", "", " 7", "nan"};
  std::vector<HistoryEntry> entries;
  for (const char* value : odd) {
    std::vector<HistoryField> fields = {{"speed", "150"}};
    if (value != nullptr) fields.push_back({"characters", value});
    entries.push_back(Entry(HistoryKind::Reading, 2, fields));
  }
  // The limit itself is still charted, and sets the scale to 100000. This run has no speed, so the
  // first series must end in an empty value.
  entries.push_back(Entry(HistoryKind::Reading, 3, {{"characters", "99999"}}));
  HistoryChart chart = ChartOf(entries, HistoryKind::Reading);
  const std::vector<std::optional<double>>& values = chart.series[1].values;
  ASSERT_EQ(values.size(), std::size(odd) + 1);
  for (size_t i = 0; i < std::size(odd); ++i) {
    EXPECT_FALSE(values[i]) << (odd[i] ? odd[i] : "missing");
  }
  EXPECT_EQ(values.back(), 99999);
  EXPECT_EQ(chart.series[1].top, 100000);
  EXPECT_FALSE(chart.series[0].values.back()) << "the last run has no speed";
  EXPECT_EQ(chart.series[0].top, 200);
}

// Cases sit on and just past a round number: 1 stays at 1, but 1.01 goes on to 2.
TEST(HistoryChartTest, ScalesEndAtRoundNumbers) {
  const struct {
    double largest, top;
  } cases[] = {
      {0, 1},     {0.4, 1},   {1, 1},      {1.01, 2},       {2, 2},
      {2.5, 5},   {5, 5},     {5.5, 10},   {99, 100},       {100, 100},
      {101, 200}, {230, 500}, {501, 1000}, {99999, 100000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleTop(c.largest), c.top) << c.largest;
  }
}

// A step is about 41.7 on this scale, so the second bar step begins at 62.5: 62 gives 1 and 63
// gives 2. Values of 0 or less, and a scale with top 0, give no bar.
TEST(HistoryChartTest, BarsReachTheirShareOfTheScale) {
  const struct {
    double value, top;
    int steps;
  } cases[] = {
      {0, 500, 0},    {-3, 500, 0},   {0.01, 500, 1}, {45, 500, 1},
      {62, 500, 1},   {63, 500, 2},   {160, 500, 4},  {250, 500, 6},
      {500, 500, 12}, {600, 500, 12}, {1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BarSteps(c.value, c.top, 12), c.steps)
        << c.value << " of " << c.top;
  }
}

}  // namespace
}  // namespace paxmere
