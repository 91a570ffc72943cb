#include "app/history/history_screen.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/history/history_chart.h"
#include "app/history/worst_characters_window.h"
#include "app/records/character_tally.h"
#include "app/records/history_file.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The window leaves the backdrop's title row and its last row in sight.
constexpr int kLeft = 3;
constexpr int kTop = 3;
constexpr int kWidth = 76;
constexpr int kHeight = 21;
// Inside the frame, above the footer.
constexpr int kColumns = kWidth - 2;
constexpr int kRows = kHeight - 3;
// A series: its label, the bars' rows, the axis.
constexpr int kBarRows = 6;
// Columns of a series' rows: the scale's figures right-aligned, a blank,
// the axis, a blank, then a bar every second column.
constexpr int kFigureWidth = 6;
constexpr int kAxisColumn = kFigureWidth + 1;
constexpr int kFirstBarColumn = kAxisColumn + 2;
constexpr int kAxisEnd = kFirstBarColumn + 2 * kChartRuns;

constexpr char kFullBlock = '\xDB';
constexpr char kLowerHalf = '\xDC';
constexpr char kVertical = '\xB3';
constexpr char kCorner = '\xC0';
constexpr char kHorizontal = '\xC4';

std::string Blank() { return std::string(kColumns, ' '); }

void Put(std::string* row, int col, std::string_view text) {
  row->replace(col, text.size(), text);
}

std::string RightAligned(const std::string& text, int width) {
  return text.size() >= static_cast<size_t>(width)
             ? text
             : std::string(width - text.size(), ' ') + text;
}

// The label, the bars of the series (top row first) and the axis under
// them.
void AddSeries(const ChartSeries& series, std::vector<std::string>* rows) {
  std::string label = Blank();
  Put(&label, 1, series.label.view());
  rows->push_back(label);
  for (int r = 0; r < kBarRows; ++r) {
    std::string row = Blank();
    if (r == 0) {
      Put(&row, 0,
          RightAligned(IntToText(std::lround(series.top)).str(), kFigureWidth));
    }
    row[kAxisColumn] = kVertical;
    // Half a row a step, counted from the bottom.
    int below = 2 * (kBarRows - 1 - r);
    for (size_t i = 0; i < series.values.size(); ++i) {
      if (!series.values[i]) continue;
      int steps = BarSteps(*series.values[i], series.top, 2 * kBarRows);
      char& cell = row[kFirstBarColumn + 2 * i];
      if (steps >= below + 2) {
        cell = kFullBlock;
      } else if (steps == below + 1) {
        cell = kLowerHalf;
      }
    }
    rows->push_back(row);
  }
  std::string axis = Blank();
  Put(&axis, 0, RightAligned("0", kFigureWidth));
  axis[kAxisColumn] = kCorner;
  for (int col = kAxisColumn + 1; col < kAxisEnd; ++col) {
    axis[col] = kHorizontal;
  }
  rows->push_back(axis);
}

// The interior of the window, row by row, in code page 437; a history
// that could not be read shows why rather than a history of no runs.
std::vector<std::string> ChartRows(const HistoryChart& chart,
                                   const std::string& unreadable) {
  std::vector<std::string> rows;
  if (chart.when.empty()) {
    ShortString said =
        unreadable.empty()
            ? ShortString(Message(msgNoRuns))
            : ShortString(std::string(kHistoryFileName) + ": " + unreadable);
    rows.assign(kRows, Blank());
    rows[kRows / 2 - 1] = Centre(said, kColumns).str();
    return rows;
  }
  AddSeries(chart.series[0], &rows);
  rows.push_back(Blank());
  AddSeries(chart.series[1], &rows);
  std::string dates = Blank();
  std::string span = WhenText(chart.when.front());
  if (chart.when.size() > 1) span += " .. " + WhenText(chart.when.back());
  Put(&dates, kFirstBarColumn, span);
  rows.push_back(dates);
  return rows;
}

void Show(const HistoryChart& chart, const std::string& unreadable,
          Window* window) {
  *window = FramedWindow(kLeft, kTop, kWidth, kHeight, chart.title,
                         Message(msgHistoryKeysHelp));
  OpenWindow(window);
  int row = kTop + 1;
  for (const std::string& text : ChartRows(chart, unreadable)) {
    WriteAt(kLeft + 1, row++, ShortString(text), window->interiorAttribute);
  }
}

// The runs whose characters W shows: the course's rounds on the course's
// chart, the drill's runs on the others.
std::vector<HistoryEntry> RunsWithCharacters(
    const std::vector<HistoryEntry>& entries, HistoryKind shown) {
  HistoryKind kind =
      shown == HistoryKind::Course ? HistoryKind::Course : HistoryKind::Drill;
  std::vector<HistoryEntry> runs;
  for (const HistoryEntry& entry : entries) {
    if (entry.kind == kind) runs.push_back(entry);
  }
  return runs;
}

}  // namespace

void HistoryChartScreen() {
  std::string unreadable;
  std::vector<HistoryEntry> entries = ReadHistory(&unreadable);
  const HistoryChart charts[] = {ChartOf(entries, HistoryKind::Drill),
                                 ChartOf(entries, HistoryKind::Reading),
                                 ChartOf(entries, HistoryKind::Course)};
  constexpr int kCharts = static_cast<int>(std::size(charts));
  int shown = 0;
  Window window;
  Show(charts[shown], unreadable, &window);
  for (;;) {
    ShortString keyed = ReadKeyedChar();
    char key = keyed.empty() ? '\0' : keyed[0];
    if (key == 'K' || key == 'I') break;
    if (key == 'W') {
      ShowWorstCharacters(WorstCharacters(
          RunsWithCharacters(entries, charts[shown].kind), kWorstShown));
      continue;
    }
    if (key == 'E' || key == 'T') {
      shown = (shown + (key == 'E' ? 1 : kCharts - 1)) % kCharts;
      CloseWindow(&window);
      Show(charts[shown], unreadable, &window);
    }
  }
  CloseWindow(&window);
}

}  // namespace paxmere
