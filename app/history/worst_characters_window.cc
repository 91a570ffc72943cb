#include "app/history/worst_characters_window.h"

#include <algorithm>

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
    Write(CharacterTableRow(worst[i]));
  }
  AwaitAnythingKeyed();
  CloseWindow(&window);
}

}  // namespace paxmere
