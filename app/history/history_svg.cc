/*
 * Builds the picture of the history's charts as one growing string of SVG and saves it through a
 * FileStore. Three sections of fixed height stand one under the other, each with up to two panels
 * of bars; a section or panel is handed its top edge and adds its own offsets, so the string is
 * all they share. Text() writes what it is given as it stands, so catalogue text goes through
 * Escaped() first. Saving reads the history, then checks the output's name, and only then draws
 * and writes.
 */
#include "app/history/history_svg.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/history/history_chart.h"
#include "app/settings/trainer_files.h"
#include "base/cp437.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

// Left of the plots, the scale's figures; each run a slot of the plot.
constexpr int kPlotLeft = 70;
constexpr int kSlot = 20;
constexpr int kBarInset = 5;
// 20 - 2 * 5 = 10, which also leaves 10 between neighbouring bars.
constexpr int kBarWidth = kSlot - 2 * kBarInset;
constexpr int kPlotWidth = kSlot * kChartRuns;
constexpr int kPictureWidth = kPlotLeft + kPlotWidth + 30;
// A kind's section: its title, two panels (a label above a plot), the
// dates of its first and last run.
constexpr int kPanelsTop = 40;
constexpr int kPanelHeight = 150;
// Label and plot take 24 + 100 of a panel's 150; the other 26 keep it apart from what follows.
constexpr int kLabelHeight = 24;
constexpr int kPlotHeight = 100;
// 40 + 2 * 150 + 30 = 370; the last 30 hold the line of dates.
constexpr int kSectionHeight = kPanelsTop + 2 * kPanelHeight + 30;
constexpr int kPictureHeight = 3 * kSectionHeight;

// Indexed by the panel's number, as the chart's series are.
constexpr const char* kColours[2] = {"#3060c0", "#c06030"};

// A number as short as it reads: at most one decimal.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string number = text;
  // "100.0" is cut to "100", while "62.5" stays whole.
  if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0) {
    number.resize(number.size() - 2);
  }
  return number;
}

// Text of the catalogue or the file, fit for an SVG file's text.
std::string Escaped(std::string_view cp437) {
  // Converted before the loop: the characters escaped are ASCII, and no byte of a longer UTF-8
  // sequence is, so going byte by byte cannot split one.
  std::string utf8 = Cp437ToUtf8(cp437);
  std::string text;
  for (char c : utf8) {
    switch (c) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      default:
        text += c;
    }
  }
  return text;
}

// The text must be escaped already; extra lands inside the tag right after y, so it has to begin
// with a blank.
void Text(std::string* svg, double x, double y, const std::string& text,
          const char* extra = "") {
  *svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"" + extra +
          ">" + text + "</text>\n";
}

void Line(std::string* svg, double x1, double y1, double x2, double y2) {
  *svg += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" +
          Number(x2) + "\" y2=\"" + Number(y2) + "\" stroke=\"black\"/>\n";
}

void Panel(std::string* svg, const HistoryChart& chart, int s, int top) {
  const ChartSeries& series = chart.series[s];
  Text(svg, kPlotLeft, top + 14, Escaped(series.label.view()));
  int plotTop = top + kLabelHeight;
  // y grows downwards in SVG, so the zero line has the larger y and a bar starts at zero - height.
  int zero = plotTop + kPlotHeight;
  Text(svg, kPlotLeft - 8, plotTop + 4, Number(series.top),
       " text-anchor=\"end\"");
  Text(svg, kPlotLeft - 8, zero + 4, "0", " text-anchor=\"end\"");
  Line(svg, kPlotLeft, plotTop, kPlotLeft, zero);
  Line(svg, kPlotLeft, zero, kPlotLeft + kPlotWidth, zero);
  for (size_t i = 0; i < series.values.size(); ++i) {
    // A run without this figure draws no bar but keeps its slot, since x comes from i; the two
    // panels thus line up run for run.
    if (!series.values[i]) continue;
    double value = *series.values[i];
    // A value of 100 on a scale of 200 becomes a bar 50 high.
    double height = value / series.top * kPlotHeight;
    *svg += "<rect class=\"bar\" x=\"" +
            Number(kPlotLeft + kSlot * static_cast<int>(i) + kBarInset) +
            "\" y=\"" + Number(zero - height) + "\" width=\"" +
            Number(kBarWidth) + "\" height=\"" + Number(height) + "\" fill=\"" +
            kColours[s] + "\"><title>" + WhenText(chart.when[i]) + ": " +
            Number(value) + "</title></rect>\n";
  }
}

void Section(std::string* svg, const HistoryChart& chart, int top) {
  Text(svg, kPlotLeft, top + 24, Escaped(chart.title.view()),
       " font-size=\"18\" font-weight=\"bold\"");
  // Returning here also keeps front() and back() below from an empty vector.
  if (chart.when.empty()) {
    Text(svg, kPlotLeft, top + kPanelsTop + 24,
         Escaped(Message(msgNoRuns).view()));
    return;
  }
  for (int s = 0; s < 2; ++s) {
    Panel(svg, chart, s, top + kPanelsTop + s * kPanelHeight);
  }
  std::string span = WhenText(chart.when.front());
  if (chart.when.size() > 1) span += " .. " + WhenText(chart.when.back());
  Text(svg, kPlotLeft, top + kPanelsTop + 2 * kPanelHeight + 4, span);
}

}  // namespace

std::string HistorySvg(const std::vector<HistoryEntry>& entries) {
  std::string width = std::to_string(kPictureWidth);
  std::string height = std::to_string(kPictureHeight);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>" + Escaped(Message(msgHistoryChart).view()) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  Section(&svg, ChartOf(entries, HistoryKind::Drill), 0);
  Section(&svg, ChartOf(entries, HistoryKind::Reading), kSectionHeight);
  Section(&svg, ChartOf(entries, HistoryKind::Course), 2 * kSectionHeight);
  svg += "</svg>\n";
  return svg;
}

bool WriteHistorySvg(FileStore& files, const std::string& svgName,
                     std::string* error) {
  std::vector<HistoryEntry> entries;
  std::string reason;
  if (!ReadHistoryFrom(files, &entries, &reason)) {
    *error = std::string(kHistoryFileName) + ": " + reason;
    return false;
  }
  // The name as the directory spells it, so that the check below compares against the file really
  // there.
  std::string history =
      ResolveFileName(kHistoryFileName, files.ListDirectory());
  reason =
      RefusedOutput(svgName, history, "the history the chart is drawn from");
  // An empty reason means the name was accepted; a refused one stops at the || and never reaches
  // WriteFile, which otherwise puts its own failure in reason.
  if (!reason.empty() ||
      !files.WriteFile(svgName, HistorySvg(entries), true, &reason)) {
    *error = svgName + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace paxmere
