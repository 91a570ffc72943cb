/*
 * Shows the drill's two windows and refreshes the statistics beside its text. A refresh saves the
 * drill text's cursor, writes the rows inside the statistics window's frame from the totals and
 * the run clock, then goes back to where the text stopped. StartDrillStatistics must follow the
 * setting of the run clock, whose reading it keeps for the success rate.
 */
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

void DrillScreen::UseStatisticsArea() const {
  SetTextWindow(statisticsWindow_.left + 1, statisticsWindow_.top + 1,
                statisticsWindow_.right - 1, statisticsWindow_.bottom - 1);
}

void DrillScreen::OpenDrillWindows() {
  drillWindow_ =
      ExerciseWindow(Message(msgSkillDrill),
                     "QRS,QRQ,QSD,QRX,QRT," + Message(msgEeeeToCorrect));
  OpenWindow(&drillWindow_);
  statisticsWindow_ = StatisticsWindow();
  OpenWindow(&statisticsWindow_);
}

void DrillScreen::CloseDrillWindows() {
  CloseWindow(&statisticsWindow_);
  CloseWindow(&drillWindow_);
}

void DrillScreen::ClearDrillText() {
  UseExerciseTextArea();
  ClearWindow();
}

void DrillScreen::LeaveDrillWindow() { drillCursor_.Leave(); }

void DrillScreen::ReturnToDrillWindow() { drillCursor_.Return(); }

void DrillScreen::StartDrillStatistics() { clockAtStart_ = CountdownSeconds(); }

void DrillScreen::WriteStatisticLine(const ShortString& label,
                                     const ShortString& value) {
  Write(StatisticRow(label, value));
  WriteLine();
}

void DrillScreen::ShowDrillStatistics(const DrillTotals& totals) {
  // Must come before the console window changes, since it remembers the cursor of the drill text.
  LeaveDrillWindow();
  UseStatisticsArea();
  const DrillTotals& t = totals;
  int seconds = CountdownSeconds();
  WriteStatisticLine(Message(msgRemainingTime), SecondsToText(seconds));
  WriteStatisticLine(Message(msgTotalCalls), IntToText(t.totalCalls));
  WriteLine();
  WriteStatisticLine(Message(msgTotalSuccess), IntToText(t.successes));
  if (t.successes > 0) {
    WriteStatisticLine(Message(msgMeanAnswerTime),
                       SecondsText(t.answerTimeSum / t.successes));
  } else {
    // Nothing clears the area between refreshes, so a blank row is written to wipe an old value
    // and keep the next row in place.
    WriteStatisticLine("", "");
  }
  // The clock reads a second or two below the run's length by the time
  // the first row is written; no time has passed for the user yet.
  int elapsed = t.runSeconds - seconds;
  // In a run of 180 s whose clock stood at 178 at the start, elapsed is already 2, yet the row
  // stays blank until 177.
  if (seconds != clockAtStart_ && elapsed > 0) {
    WriteStatisticLine(Message(msgSuccessRate),
                       IntToText(SuccessRate(t.successes, elapsed)));
  } else {
    WriteStatisticLine("", "");
  }
  ReturnToDrillWindow();
}

}  // namespace paxmere
