// The log viewer of the Skill Drill setup: the lines of the last run in a
// window, 14 at a time, scrolled one line per keyed E (down) or T (up), B
// back to the first line, I to leave. Lines of lost calls (those that do
// not end with ")") stand out in the MarkedLine colour.

#ifndef PAXMERE_APP_DRILL_LOG_VIEWER_H_
#define PAXMERE_APP_DRILL_LOG_VIEWER_H_

#include "app/drill_log.h"

namespace paxmere {

// Shows drillLog until the user keys I.
void ExploreLog();
// Clears the console window and writes up to 14 lines from top on.
void ShowLogPage(DrillLog::const_iterator top);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_LOG_VIEWER_H_
