// The console of the text screen: a text window with a cursor and a current
// attribute, through which windows, menus and exercises write. Output goes
// straight into the platform's screen memory; writing past the right edge
// wraps, and a row below the window scrolls the window up.

#ifndef PAXMERE_CONSOLE_CONSOLE_H_
#define PAXMERE_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace paxmere {

// The attribute every console write uses (background * 16 + foreground).
extern uint8_t TextAttribute;

// Restricts output to a rectangle of screen columns and rows (1-based);
// positions become relative to it; the cursor goes to its (1,1). The part
// off the screen is cut away; a rectangle with nothing left is ignored.
void SetTextWindow(int left, int top, int right, int bottom);
// Fills the window with blanks in TextAttribute; cursor at (1,1).
void ClearWindow();
// A position outside the window is ignored.
void GotoColRow(int col, int row);
int CursorCol();
int CursorRow();
void Write(std::string_view text);
template <int N>
void Write(const BoundedString<N>& text) {
  Write(text.view());
}
// Every byte shows as its code page 437 glyph, control codes included.
void WriteChar(char c);
// Moves the cursor to the start of the next row, scrolling if needed.
void WriteLine();

// The text mode at start (7 = monochrome) and the mode switch, which also
// resets the window to the whole screen and clears it.
int StartMode();
void SetTextMode(int mode);
bool KeyPressed();

}  // namespace paxmere

#endif  // PAXMERE_CONSOLE_CONSOLE_H_
