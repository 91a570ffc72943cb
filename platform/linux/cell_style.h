// How one DOS attribute byte (background * 16 + foreground, colours of the
// standard 16-colour text palette) shows on a terminal: curses colours and
// video attributes, for terminals of 16, 8 or no colours. Used by the
// curses screen for every cell it draws.

#ifndef PAXMERE_PLATFORM_LINUX_CELL_STYLE_H_
#define PAXMERE_PLATFORM_LINUX_CELL_STYLE_H_

#include <cstdint>

namespace paxmere {

enum class ColourDepth {
  kMonochrome,  // no colours: shown as a monochrome adapter
  // NO_COLOR on a colour terminal: the trainer keeps drawing in the colours
  // it chose, shown plain, bold (bright text) and reversed (on light grey).
  kNoColour,
  kEight,    // bright foregrounds become bold, backgrounds lose brightness
  kSixteen,  // all sixteen colours in front and behind
};

struct CellStyle {
  // Curses colour numbers; -1 in monochrome.
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  // The character is not shown (black on black on a monochrome adapter).
  bool hidden = false;

  bool operator==(const CellStyle&) const = default;
};

// The curses colour (0-15) of a DOS palette colour (0-15): the two palettes
// number red and blue the other way round.
int CursesColour(int dos_colour);

CellStyle StyleForAttribute(uint8_t attribute, ColourDepth depth);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_CELL_STYLE_H_
