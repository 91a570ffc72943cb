// The two windows of the Skill Drill: the drill window, whose text area
// receives one line per completed call, and the statistics window beside
// it with remaining time, calls, successes, mean answer time and success
// rate. The drill writes in its text area and steps out of it (to the
// whole screen) for the statistics, the pause menu and message boxes,
// coming back to where its text stopped.

#ifndef PAXMERE_APP_DRILL_DRILL_SCREEN_H_
#define PAXMERE_APP_DRILL_DRILL_SCREEN_H_

#include "app/shared/exercise_window.h"
#include "base/short_string.h"
#include "console/screen.h"

namespace paxmere {

struct DrillTotals;

// The windows of one visit of the drill, the cursor its text stopped at
// and where the run clock stood when the run began.
class DrillScreen {
 public:
  // Opens the drill window, then the (empty) statistics window.
  void OpenDrillWindows();
  // Closes the statistics window, then the drill window.
  void CloseDrillWindows();

  // Makes the drill text area the console window and clears it.
  void ClearDrillText();
  // Remembers the cursor of the drill text area and makes the whole screen
  // the console window; ReturnToDrillWindow goes back to the text area
  // with the cursor where it was.
  void LeaveDrillWindow();
  void ReturnToDrillWindow();

  // Marks the start of a run for the statistics: the success rate row
  // stays blank until the run clock has moved on from where it stands now.
  void StartDrillStatistics();
  // Rewrites the six statistics rows from totals and the run clock, then
  // returns to the drill text area.
  void ShowDrillStatistics(const DrillTotals& totals);
  // One statistics row at the cursor: label, blanks, and value ending in
  // the row's second-last column. A label and value too long for the row
  // lose the end of the label first, then the end of the value.
  void WriteStatisticLine(const ShortString& label, const ShortString& value);

 private:
  void UseStatisticsArea() const;

  Window drillWindow_;
  Window statisticsWindow_;
  // The run clock's reading when the run began, in whole seconds.
  int clockAtStart_ = 0;
  TextAreaCursor drillCursor_;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_SCREEN_H_
