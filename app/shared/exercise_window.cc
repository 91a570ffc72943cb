#include "app/shared/exercise_window.h"

#include "console/console.h"
#include "dialogs/framed_window.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kExerciseLeft = 3;
constexpr int kExerciseTop = 3;
constexpr int kExerciseWidth = 45;
constexpr int kExerciseHeight = 18;

}  // namespace

Window ExerciseWindow(const ShortString& title, const ShortString& footer) {
  return FramedWindow(kExerciseLeft, kExerciseTop, kExerciseWidth,
                      kExerciseHeight, title, footer);
}

Window StatisticsWindow() {
  return FramedWindow(50, 3, 27, 9, Message(msgStatistics), "");
}

void UseExerciseTextArea() {
  int right = kExerciseLeft + kExerciseWidth - 1;
  int bottom = kExerciseTop + kExerciseHeight - 1;
  SetTextWindow(kExerciseLeft + 2, kExerciseTop + 1, right - 1, bottom - 2);
}

void TextAreaCursor::Leave() {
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
