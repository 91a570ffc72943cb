#include "app/course/confusions_window.h"

#include <string>
#include <vector>

#include "app/course/course_signs.h"
#include "console/console.h"
#include "console/screen.h"
#include "dialogs/framed_window.h"
#include "dialogs/message_box.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kTableWidth = 21;
constexpr int kKeyedColumn = 9;
// The table with a column of blanks on either side, inside the frame.
constexpr int kWidth = kTableWidth + 6;
// The frame, the heading, the rows, a blank and the footer.
constexpr int kHeight = 1 + 1 + static_cast<int>(kConfusionsShown) + 1 + 1 + 1;
// The widest count with a blank still before it.
constexpr size_t kWidestCount = 6;

}  // namespace

ShortString ConfusionRow(const Confusion& confusion) {
  std::string row(kTableWidth, ' ');
  std::string played = SignName(confusion.played).str();
  std::string keyed = SignName(confusion.keyed).str();
  row.replace(1, played.size(), played);
  row.replace(kKeyedColumn, keyed.size(), keyed);
  std::string count = std::to_string(confusion.count);
  if (count.size() > kWidestCount)
    count = std::string(kWidestCount - 1, '9') + "+";
  row.replace(kTableWidth - count.size(), count.size(), count);
  return ShortString(row);
}

void ShowConfusions(const Confusions& confusions) {
  Window window = FramedWindow(27, 5, kWidth, kHeight, Message(msgConfusions),
                               Message(msgKeyAnything));
  OpenWindow(&window);
  int col = window.left + 3;
  int row = window.top + 1;
  GotoColRow(col, row++);
  std::vector<Confusion> worst = WorstConfusions(confusions, kConfusionsShown);
  if (worst.empty()) {
    Write(Message(msgNoConfusions));
  } else {
    Write(Message(msgConfusionColumns));
  }
  for (const Confusion& confusion : worst) {
    GotoColRow(col, row++);
    Write(ConfusionRow(confusion));
  }
  AwaitAnythingKeyed();
  CloseWindow(&window);
}

}  // namespace paxmere
