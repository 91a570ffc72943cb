#include "dialogs/message_box.h"

#include <algorithm>

#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The box keeps its right frame line in column 69 while it can; a box wider
// than 69 columns would start left of column 1, so it stops there instead
// and never grows past the screen's width.
constexpr int kRightColumn = 69;

}  // namespace

void MessageBox(const ShortString& text) {
  int width = std::clamp(text.size() + 10, 30, kScreenColumns);
  int left = std::max(kRightColumn + 1 - width, 1);
  Window box = FramedWindow(left, 15, width, 4, "", Message(msgKeyAnything));
  OpenWindow(&box);

  int interior = box.right - box.left - 1;
  ShortString shown = text;
  shown.Truncate(interior);
  GotoColRow(box.left + 1, box.top + 1);
  WriteInAttribute(Centre(shown, interior), Colour(ColourRole::MessageText));

  AwaitAnythingKeyed();
  CloseWindow(&box);
}

void AwaitAnythingKeyed() {
  SendText("T", false);
  // Ended by anything keyed, also while the prompt was playing.
  WaitForEventPollingBreak();
  FlushEvents();
}

}  // namespace paxmere
