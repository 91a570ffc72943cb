// The log viewer of the Skill Drill setup: the lines of the last run in a
// window, 14 at a time, scrolled one line per keyed E (down) or T (up), B
// back to the first line, I to leave. Lines of lost calls (those that do
// not end with ")") stand out in the MarkedLine colour. A detailed log's
// table of characters follows the lines, in the window's colour.

#ifndef PAXMERE_APP_DRILL_DRILL_LOG_VIEWER_H_
#define PAXMERE_APP_DRILL_DRILL_LOG_VIEWER_H_

#include <cstddef>
#include <vector>

#include "app/records/drill_log.h"

namespace paxmere {

struct ViewedLine {
  ShortString text;
  bool marked = false;  // in the MarkedLine colour
};

// What the viewer pages through: the record's drillLog, then its
// DetailLines().
std::vector<ViewedLine> ViewedLines(const DrillRecord& record);

// Shows ViewedLines() until the user keys I.
void ExploreLog(const DrillRecord& record);
// Clears the console window and writes up to 14 of lines from top on.
void ShowLogPage(const std::vector<ViewedLine>& lines, size_t top);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_LOG_VIEWER_H_
