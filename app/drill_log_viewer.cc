/*
 * Scrolls through the log lines in a framed window. ExploreLog moves an iterator over drillLog key
 * by key and has ShowLogPage redraw only when it has moved. The log must not change meanwhile,
 * since iterators are held across keys.
 */
#include "app/drill_log_viewer.h"

#include <iterator>

#include "app/exercise_window.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "screen/screen.h"

namespace paxmere {

namespace {

constexpr int kViewerHeight = 18;
// Rows of the page: the window's height less its frame, footer and the
// blank row above the footer.
constexpr int kPageLines = kViewerHeight - 4;

bool IsLostCall(const LogLine& line) {
  // The empty test comes first because back() on an empty line is undefined.
  return line.empty() || line.back() != ')';
}

}  // namespace

void ShowLogPage(DrillLog::const_iterator top) {
  ClearWindow();
  for (int shown = 0; shown < kPageLines && top != drillLog.end();
       ++shown, ++top) {
    uint8_t saved = TextAttribute;
    if (IsLostCall(*top)) TextAttribute = Colour(ColourRole::MarkedLine);
    Write(*top);
    WriteLine();
    TextAttribute = saved;
  }
}

void ExploreLog() {
  Window window = FramedWindow(7, 5, 55, kViewerHeight, Message(msgExploreLog),
                               Message(msgLogKeysHelp));
  OpenWindow(&window);
  SetTextWindow(window.left + 2, window.top + 1, window.right - 1,
                window.bottom - 2);
  DrillLog::const_iterator top = drillLog.begin();
  // end() means that no page is drawn yet. With an empty log top equals it too, so ShowLogPage is
  // never called.
  DrillLog::const_iterator shown = drillLog.end();
  for (;;) {
    if (shown != top) {
      ShowLogPage(top);
      shown = top;
    }
    ShortString keyed = ReadKeyedChar();
    char c = keyed.empty() ? '\0' : keyed[0];
    if (c == 'I') break;
    // Scrolling stops with the last line at the top, not at the last full page.
    if (c == 'E' && top != drillLog.end() && std::next(top) != drillLog.end()) {
      ++top;
    } else if (c == 'T' && top != drillLog.begin()) {
      --top;
    } else if (c == 'B') {
      top = drillLog.begin();
    }
  }
  UseWholeScreen();
  CloseWindow(&window);
}

}  // namespace paxmere
