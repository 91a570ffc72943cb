/*
 * Builds a table of eight text rows, each a label with a keyed value and a set value, and writes
 * it into a framed window that stays open until something is keyed. Alignment comes from character
 * counts alone: Row gives its three parts fixed widths, so values reach it already turned into
 * text. Measured figures may be absent, which Figure turns into a dash.
 */
#include "app/practice/fist_report.h"

#include <optional>

#include "app/settings/settings.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "dialogs/message_box.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kLeft = 15;
constexpr int kTop = 5;
constexpr int kWidth = 52;
constexpr int kHeight = 12;
// Inside the frame: a blank, the label, then the two columns of values
// right-aligned, and a blank.
constexpr int kLabelWidth = 30;
// The parts fill the frame's inside exactly: 1 + 30 + 9 + 9 + 1 = 50, which is kWidth less its two
// frame columns.
constexpr int kColumnWidth = 9;

ShortString RightAligned(const ShortString& text, int width) {
  ShortString line;
  PadRight(&line, width, text);
  return line;
}

ShortString Row(const ShortString& label, const ShortString& keyed,
                const ShortString& set) {
  ShortString row = " ";
  row += label.view();
  PadRight(&row, 1 + kLabelWidth, "");
  // Leaves 31 characters whatever the label's length, so a label that is too long loses its end
  // instead of pushing the values out of their columns.
  row.Truncate(1 + kLabelWidth);
  row += RightAligned(keyed, kColumnWidth).view();
  row += RightAligned(set, kColumnWidth).view();
  return row;
}

// A figure with decimals places, a unit after it; "-" when nothing was
// keyed to measure.
ShortString Figure(const std::optional<double>& value, int decimals,
                   const char* unit = "") {
  if (!value) return "-";
  return RealToText(*value, decimals) + unit;
}

}  // namespace

void ShowFistReport(const Settings& settings, const FistFigures& figures) {
  Window window = FramedWindow(kLeft, kTop, kWidth, kHeight,
                               Message(msgFistReport), Message(msgKeyAnything));
  OpenWindow(&window);

  // The dot's share of a dot and the gap after it, with the gap in thousandths of a dot: 1000
  // gives 50 %, 1500 gives 40 %. The 100.0 keeps the division from being an integer one.
  double setWeighting = 100.0 * 1000 / (1000 + settings.gapDotRatio);
  const ShortString rows[] = {
      Row("", Message(msgKeyedColumn), Message(msgSetColumn)),
      Row(Message(msgCharactersAMinute), Figure(figures.charactersPerMinute, 0),
          IntToText(settings.keyerSpeed)),
      Row(Message(msgMeasuredDashDot), Figure(figures.dashDotRatio, 2),
          RealToText(settings.dashDotRatio / 1000.0, 2)),
      Row(Message(msgWeighting), Figure(figures.weighting, 0, " %"),
          RealToText(setWeighting, 0) + " %"),
      Row(Message(msgLetterSpacing), Figure(figures.letterSpacing, 1), "3.0"),
      Row(Message(msgWordSpacing), Figure(figures.wordSpacing, 1), "7.0"),
      Row(Message(msgDotSpread), Figure(figures.dotSpread, 0, " %"), ""),
      Row(Message(msgDashSpread), Figure(figures.dashSpread, 0, " %"), ""),
  };
  int row = window.top + 1;
  for (const ShortString& text : rows) {
    GotoColRow(window.left + 1, row++);
    Write(text);
  }

  AwaitAnythingKeyed();
  CloseWindow(&window);
}

}  // namespace paxmere
