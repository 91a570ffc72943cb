// The painter's sink on a real terminal: draws cells with ncurses (the
// wide-character build), colours from the DOS attributes through colour
// pairs handed out on demand, and the cursor. Used only by the Terminal,
// on the thread that owns the terminal, between newterm and endwin.

#ifndef PAXMERE_PLATFORM_LINUX_CURSES_SCREEN_H_
#define PAXMERE_PLATFORM_LINUX_CURSES_SCREEN_H_

#include "platform/linux/cell_style.h"
#include "platform/linux/colour_pairs.h"
#include "platform/linux/screen_painter.h"

namespace paxmere {

// The colours the terminal shows: monochrome when the terminal has none,
// no colour at all when NO_COLOR is set (to anything but an empty text).
// Starts colour in curses when there are colours to use.
ColourDepth StartColours();

class CursesScreen : public CellSink {
 public:
  explicit CursesScreen(ColourDepth depth);

  void Size(int* width, int* height) override;
  void PutCell(int column, int row, char32_t glyph, uint8_t attribute) override;
  void PlaceCursor(int column, int row, CursorLook look) override;
  void AskToEnlarge(int width, int height) override;
  void Clear() override;
  void Flush() override;

 private:
  void SetCursorLook(CursorLook look);

  ColourDepth depth_;
  ColourPairs pairs_;
  int cursorVisibility_ = -1;  // as last given to curs_set
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_CURSES_SCREEN_H_
