/*
 * Places the two framed windows side by side and switches the console window between the
 * exercise's text area and the whole screen. TextAreaCursor carries the cursor position across
 * such a switch.
 */
#include "app/shared/exercise_window.h"

#include "console/console.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kExerciseLeft = 3;
constexpr int kExerciseTop = 3;
constexpr int kExerciseWidth = 45;
constexpr int kExerciseHeight = 18;
constexpr int kStatisticsWidth = 27;

}  // namespace

Window ExerciseWindow(const ShortString& title, const ShortString& footer) {
  return FramedWindow(kExerciseLeft, kExerciseTop, kExerciseWidth,
                      kExerciseHeight, title, footer);
}

Window StatisticsWindow() {
  return FramedWindow(50, 3, kStatisticsWidth, 9, Message(msgStatistics), "");
}

ShortString StatisticRow(const ShortString& label, const ShortString& value) {
  // Within the frame, with the last column of the text area left blank.
  int width = kStatisticsWidth - 3;
  // The value is cut first and the label gets what is left of the 24 columns: a value of 5
  // characters leaves 19.
  ShortString shown = value;
  shown.Truncate(width);
  ShortString row = label;
  row.Truncate(width - shown.size());
  PadRight(&row, width, shown);
  return row;
}

void UseExerciseTextArea() {
  int right = kExerciseLeft + kExerciseWidth - 1;
  int bottom = kExerciseTop + kExerciseHeight - 1;
  // Columns 5 to 46, rows 4 to 18: row 19 is the footer's, row 20 the frame's.
  SetTextWindow(kExerciseLeft + 2, kExerciseTop + 1, right - 1, bottom - 2);
}

void TextAreaCursor::Leave() {
  // Read before the switch, so that the kept position is the text area's.
  col = CursorCol();
  row = CursorRow();
  UseWholeScreen();
}

void TextAreaCursor::Return() const {
  UseExerciseTextArea();
  GotoColRow(col, row);
}

void UseWholeScreen() { SetTextWindow(1, 1, kScreenColumns, kScreenRows); }

void ClearScreen() {
  UseWholeScreen();
  ClearWindow();
}

}  // namespace paxmere
