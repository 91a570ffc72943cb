#include "console/console.h"

#include <algorithm>
#include <vector>

#include "console/video_memory.h"
#include "platform/platform.h"

namespace paxmere {

uint8_t TextAttribute = 0x07;

namespace {

// The text window in screen columns and rows, always inside the screen,
// and the cursor relative to its top-left corner.
int winLeft = 1, winTop = 1, winRight = kScreenColumns, winBottom = kScreenRows;
int cursorCol = 1, cursorRow = 1;

int WindowWidth() { return winRight - winLeft + 1; }
int WindowHeight() { return winBottom - winTop + 1; }

void ShowCursor() {
  Host().SetCursorPosition(winLeft + cursorCol - 1, winTop + cursorRow - 1);
}

void BlankRow(int screenRow) {
  for (int col = winLeft; col <= winRight; ++col) {
    PutCell(CellOffset(col, screenRow), ' ', TextAttribute);
  }
}

// Moves the window's rows 2..height up by one and blanks the last row.
void ScrollUp() {
  int bytes = WindowWidth() * 2;
  std::vector<uint8_t> row(bytes);
  for (int r = winTop + 1; r <= winBottom; ++r) {
    CopyFromScreen(CellOffset(winLeft, r), bytes, row.data());
    CopyToScreen(CellOffset(winLeft, r - 1), bytes, row.data());
  }
  BlankRow(winBottom);
}

void NewRow() {
  cursorCol = 1;
  if (cursorRow < WindowHeight()) {
    ++cursorRow;
  } else {
    ScrollUp();
  }
}

// Puts c at the cursor and advances, without telling the platform.
void PutChar(char c) {
  PutCell(CellOffset(winLeft + cursorCol - 1, winTop + cursorRow - 1),
          static_cast<uint8_t>(c), TextAttribute);
  if (++cursorCol > WindowWidth()) NewRow();
}

}  // namespace

void SetTextWindow(int left, int top, int right, int bottom) {
  // A rectangle reaching off the screen is cut to it; one with nothing left
  // is ignored, as is one given inside out.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kScreenColumns);
  bottom = std::min(bottom, kScreenRows);
  if (left > right || top > bottom) return;
  winLeft = left;
  winTop = top;
  winRight = right;
  winBottom = bottom;
  cursorCol = cursorRow = 1;
  ShowCursor();
}

void ClearWindow() {
  for (int r = winTop; r <= winBottom; ++r) BlankRow(r);
  cursorCol = cursorRow = 1;
  ShowCursor();
}

void GotoColRow(int col, int row) {
  // A position outside the window is ignored, so output never leaves it.
  if (col < 1 || col > WindowWidth() || row < 1 || row > WindowHeight()) {
    return;
  }
  cursorCol = col;
  cursorRow = row;
  ShowCursor();
}

int CursorCol() { return cursorCol; }
int CursorRow() { return cursorRow; }

void Write(std::string_view text) {
  for (char c : text) PutChar(c);
  ShowCursor();
}

void WriteChar(char c) {
  PutChar(c);
  ShowCursor();
}

void WriteLine() {
  NewRow();
  ShowCursor();
}

int StartMode() { return Host().StartMode(); }

void SetTextMode(int mode) {
  Host().SetTextMode(mode);
  winLeft = winTop = 1;
  winRight = kScreenColumns;
  winBottom = kScreenRows;
  cursorCol = cursorRow = 1;
  ShowCursor();
}

bool KeyPressed() { return Host().KeyPressed(); }

}  // namespace paxmere
