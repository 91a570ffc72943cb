#include "app/history/worst_characters_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/records/character_table.h"
#include "console/console.h"
#include "console/screen.h"
#include "dialogs/framed_window.h"
#include "dialogs/message_box.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The table with a column of blanks on either side, inside the frame.
constexpr int kWidth = kCharacterTableWidth + 6;
// The frame, the heading, the rows, a blank and the footer.
constexpr int kHeight = 1 + 1 + static_cast<int>(kWorstShown) + 1 + 1 + 1;
// Where the counts of a table row end, and the widest each may be with a
// blank still before it.
constexpr int kCallsEnd = kCharacterTableWidth - 8;
constexpr int kWidestCalls = kCallsEnd - 4;
constexpr int kWidestWrong = 7;

// A count as wide as its column allows: one too large for it (only a
// history made up by hand holds such) is shown as its column's largest
// figure and a "+", so that the columns stay apart and inside the frame.
std::string Figure(int64_t count, int widest) {
  std::string text = std::to_string(count);
  if (static_cast<int>(text.size()) <= widest) return text;
  return std::string(widest - 1, '9') + "+";
}

ShortString ShownRow(const MissedCharacter& missed) {
  std::string calls = Figure(missed.count.calls, kWidestCalls);
  std::string wrong = Figure(missed.count.wrong, kWidestWrong);
  if (calls == std::to_string(missed.count.calls) &&
      wrong == std::to_string(missed.count.wrong)) {
    return CharacterTableRow(missed);
  }
  std::string shown(kCharacterTableWidth, ' ');
  shown[2] = missed.character;
  shown.replace(kCallsEnd - calls.size(), calls.size(), calls);
  shown.replace(kCharacterTableWidth - wrong.size(), wrong.size(), wrong);
  return ShortString(shown);
}

}  // namespace

void ShowWorstCharacters(const std::vector<MissedCharacter>& worst, int left,
                         int top) {
  Window window =
      FramedWindow(left, top, kWidth, kHeight, Message(msgWorstCharacters),
                   Message(msgKeyAnything));
  OpenWindow(&window);
  int col = window.left + 3;
  int row = window.top + 1;
  GotoColRow(col, row++);
  Write(CharacterTableHeading());
  size_t shown = std::min(worst.size(), kWorstShown);
  for (size_t i = 0; i < shown; ++i) {
    GotoColRow(col, row++);
    Write(ShownRow(worst[i]));
  }
  AwaitAnythingKeyed();
  CloseWindow(&window);
}

}  // namespace paxmere
