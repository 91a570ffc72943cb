#include "app/drill/drill_screen.h"

#include <algorithm>

#include "app/records/drill_log.h"
#include "app/shared/exercise_window.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "keyer/event_queue.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

Window drillWindow;
Window statisticsWindow;
// The run clock's reading when the run began, in whole seconds.
int clockAtStart = 0;
TextAreaCursor drillCursor;

void UseStatisticsArea() {
  SetTextWindow(statisticsWindow.left + 1, statisticsWindow.top + 1,
                statisticsWindow.right - 1, statisticsWindow.bottom - 1);
}

int StatisticsWidth() {
  return statisticsWindow.right - statisticsWindow.left - 2;
}

}  // namespace

void OpenDrillWindows() {
  drillWindow =
      ExerciseWindow(Message(msgSkillDrill),
                     "QRS,QRQ,QSD,QRX,QRT," + Message(msgEeeeToCorrect));
  OpenWindow(&drillWindow);
  statisticsWindow = StatisticsWindow();
  OpenWindow(&statisticsWindow);
}

void CloseDrillWindows() {
  CloseWindow(&statisticsWindow);
  CloseWindow(&drillWindow);
}

void ClearDrillText() {
  UseExerciseTextArea();
  ClearWindow();
}

void LeaveDrillWindow() { drillCursor.Leave(); }

void ReturnToDrillWindow() { drillCursor.Return(); }

void StartDrillStatistics() { clockAtStart = CountdownSeconds(); }

void WriteStatisticLine(const ShortString& label, const ShortString& value) {
  int width = StatisticsWidth();
  ShortString shown = value;
  shown.Truncate(width);
  ShortString row = label;
  row.Truncate(width - shown.size());
  PadRight(&row, width, shown);
  Write(row);
  WriteLine();
}

void ShowDrillStatistics() {
  LeaveDrillWindow();
  UseStatisticsArea();
  const DrillTotals& t = drillTotals;
  int seconds = CountdownSeconds();
  WriteStatisticLine(Message(msgRemainingTime), SecondsToText(seconds));
  WriteStatisticLine(Message(msgTotalCalls), IntToText(t.totalCalls));
  WriteLine();
  WriteStatisticLine(Message(msgTotalSuccess), IntToText(t.successes));
  if (t.successes > 0) {
    WriteStatisticLine(Message(msgMeanAnswerTime),
                       SecondsText(t.answerTimeSum / t.successes));
  } else {
    WriteStatisticLine("", "");
  }
  // The clock reads a second or two below the run's length by the time
  // the first row is written; no time has passed for the user yet.
  int elapsed = t.runSeconds - seconds;
  if (seconds != clockAtStart && elapsed > 0) {
    WriteStatisticLine(Message(msgSuccessRate),
                       IntToText(SuccessRate(t.successes, elapsed)));
  } else {
    WriteStatisticLine("", "");
  }
  ReturnToDrillWindow();
}

}  // namespace paxmere
