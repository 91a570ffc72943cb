/*
 * Pages through the last run's log in a framed window. ViewedLines builds the full list once, with
 * the lost calls marked; ExploreLog then moves a top index by keyed letters and has ShowLogPage
 * redraw from it. The window must be open and the text window set before a page is written, since
 * ShowLogPage clears and writes whatever text window is current.
 */
#include "app/drill/drill_log_viewer.h"

#include <optional>

#include "app/shared/exercise_window.h"
#include "console/console.h"
#include "console/screen.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kViewerHeight = 18;
// Rows of the page: the window's height less its frame, footer and the
// blank row above the footer.
constexpr int kPageLines = kViewerHeight - 4;

// The empty test must come first, as back() needs a character; an empty line counts as lost.
bool IsLostCall(const LogLine& line) {
  return line.empty() || line.back() != ')';
}

}  // namespace

std::vector<ViewedLine> ViewedLines(const DrillRecord& record) {
  std::vector<ViewedLine> lines;
  for (const LogLine& line : record.drillLog)
    lines.push_back({line, IsLostCall(line)});
  // Passed as unmarked without asking IsLostCall, which would mark any table line not ending in
  // ")".
  for (const ShortString& line : DetailLines(record.drillDetails)) {
    lines.push_back({line, false});
  }
  return lines;
}

void ShowLogPage(const std::vector<ViewedLine>& lines, size_t top) {
  ClearWindow();
  for (size_t i = top; i < lines.size() && i < top + kPageLines; ++i) {
    // Restored after each line, so that a marked line does not colour the ones below it.
    uint8_t saved = TextAttribute;
    if (lines[i].marked) TextAttribute = Colour(ColourRole::MarkedLine);
    Write(lines[i].text);
    WriteLine();
    TextAttribute = saved;
  }
}

void ExploreLog(const DrillRecord& record) {
  Window window = FramedWindow(7, 5, 55, kViewerHeight, Message(msgExploreLog),
                               Message(msgLogKeysHelp));
  OpenWindow(&window);
  SetTextWindow(window.left + 2, window.top + 1, window.right - 1,
                window.bottom - 2);
  const std::vector<ViewedLine> lines = ViewedLines(record);
  size_t top = 0;
  // Empty at first, which differs from any top, so the first pass draws the page. Later a key that
  // moves nothing causes no redraw.
  std::optional<size_t> shown;
  for (;;) {
    if (shown != top) {
      ShowLogPage(lines, top);
      shown = top;
    }
    ShortString keyed = ReadKeyedChar();
    char c = keyed.empty() ? '\0' : keyed[0];
    if (c == 'I') break;
    // Scrolling ends with the last line alone at the top. Adding to top instead of subtracting
    // from size() keeps an empty list from wrapping round.
    if (c == 'E' && top + 1 < lines.size()) {
      ++top;
    } else if (c == 'T' && top > 0) {
      --top;
    } else if (c == 'B') {
      top = 0;
    }
  }
  UseWholeScreen();
  CloseWindow(&window);
}

}  // namespace paxmere
