// The 80 x 25 text screen as every window of the trainer sees it: start-up
// video set-up and the cursor's shape, framed windows that save what they
// cover and put it back on closing, the title box's centred lines, direct
// writers into screen memory, and the colour scheme of eleven attribute
// roles. Menus, dialogs, the sender and the exercises draw through it;
// windows are opened and closed in nested order by their owners.
//
// Nothing here writes outside the screen's memory: cells that a position or
// size would place beyond it are dropped.

#ifndef PAXMERE_CONSOLE_SCREEN_H_
#define PAXMERE_CONSOLE_SCREEN_H_

#include <cstdint>
#include <vector>

#include "base/short_string.h"

namespace paxmere {

// Frame kinds of a window.
inline constexpr int frameSingle = 1;
inline constexpr int frameDouble = 2;

// A framed window. The caller fills left, top, width, height, frameKind,
// frameAttribute, interiorAttribute, title and footer before every
// OpenWindow (which pads title and footer in place); the rest is set by
// OpenWindow and CloseWindow.
struct Window {
  int left = 1;    // column of the left frame line
  int top = 1;     // row of the top frame line
  int right = 0;   // left + width - 1
  int bottom = 0;  // top + height - 1
  int innerLeft = 0;
  int innerTop = 0;
  int width = 0;   // columns including both frame lines; may be widened
  int height = 0;  // rows including both frame lines
  int frameKind = frameDouble;
  uint8_t frameAttribute = 0;     // frame lines and title
  uint8_t interiorAttribute = 0;  // the blank interior
  ShortString title;              // centred in the top frame line; empty = none
  ShortString footer;  // centred on the last interior row; empty = none
  // The cells under the window, rows top..bottom of width cells (character,
  // attribute); empty while closed.
  std::vector<uint8_t> savedCells;
  int savedSize = 0;  // bytes of savedCells
  bool isOpen = false;
};

// The attribute roles every screen draws with instead of literal colours.
enum class ColourRole {
  Backdrop,
  WindowText,
  WindowFrame,
  StatusBar,
  MenuFrame,
  MenuText,
  MenuKey,
  MenuBar,
  EditField,
  MessageText,
  MarkedLine,
};
inline constexpr int kColourRoles = 11;

// True when the program started in the monochrome text mode 7.
extern bool monoDisplay;

// Sets the text mode from the start-up mode (7 -> 2 and monochrome, any
// other -> 3 and colour).
void InitVideo();
// Shows the text cursor (lines 6-7, or 12-13 on a monochrome display) or
// hides it below the cell.
void SetCursor(bool visible);

// background * 16 + foreground.
uint8_t MakeAttribute(int foreground, int background);
// Loads the colour values (true) or the black-and-white values (false) of
// every role.
void SetColourScheme(bool colour);
// The attribute a role currently stands for.
uint8_t Colour(ColourRole role);

// Saves what lies under win, draws its frame, title, interior and footer;
// afterwards TextAttribute is the WindowText role. Positions are screen
// columns and rows: windows are opened while the console window is the
// whole screen.
void OpenWindow(Window* win);
// Puts back what win covered; does nothing when win is not open.
// TextAttribute is left as it is.
void CloseWindow(Window* win);
// The two halves of opening and closing; other modules do not call them.
void SaveRegion(Window* win);
void RestoreRegion(Window* win);
// Writes text centred in 38 columns from column box.left + 1 of row *line,
// then moves *line down by one: the title box's lines.
void WriteCentredLine(const Window& box, int* line, const ShortString& text);

// Writes text in attr straight into screen memory from the cell at col, row
// (1-based); past column 80 it continues on the next row. The cursor and
// TextAttribute are not used.
void WriteAt(int col, int row, const ShortString& text, uint8_t attr);
// Rows 1-24 in the light shade in Backdrop; row 25 gets the first 80
// characters of text in StatusBar (blanks where text is shorter).
void DrawBackdrop(const ShortString& text);

}  // namespace paxmere

#endif  // PAXMERE_CONSOLE_SCREEN_H_
