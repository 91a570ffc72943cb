/*
 * Turns cells with DOS attributes into curses calls on stdscr. StartColours has to run before a
 * CursesScreen with colours is built, because the constructor reads COLOR_PAIRS, which start_color
 * sets. PutCell goes from attribute to style to colour pair and writes into the curses window; the
 * terminal shows the result at Flush.
 */
#include "platform/linux/curses_screen.h"

#include <ncursesw/curses.h>

#include <cstdio>
#include <cstdlib>

namespace paxmere {

namespace {

void DefinePair(int pair, int foreground, int background) {
#if NCURSES_EXT_COLORS
  init_extended_pair(pair, foreground, background);
#else
  init_pair(static_cast<short>(pair), static_cast<short>(foreground),
            static_cast<short>(background));
#endif
}

bool UsesColours(ColourDepth depth) {
  return depth == ColourDepth::kEight || depth == ColourDepth::kSixteen;
}

int PairsAvailable(ColourDepth depth) {
  return UsesColours(depth) ? COLOR_PAIRS : 0;
}

}  // namespace

ColourDepth StartColours() {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') {
    return has_colors() ? ColourDepth::kNoColour : ColourDepth::kMonochrome;
  }
  // The order of the tests matters: COLORS has its value only after start_color. A terminal of 256
  // colours counts as sixteen.
  if (!has_colors() || start_color() == ERR || COLORS < 8) {
    return ColourDepth::kMonochrome;
  }
  return COLORS >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

CursesScreen::CursesScreen(ColourDepth depth)
    : depth_(depth), pairs_(PairsAvailable(depth), DefinePair) {}

void CursesScreen::Size(int* width, int* height) {
  // getmaxyx is a macro that assigns to its arguments, rows first, hence no addresses.
  getmaxyx(stdscr, *height, *width);
}

void CursesScreen::PutCell(int column, int row, char32_t glyph,
                           uint8_t attribute) {
  CellStyle style = StyleForAttribute(attribute, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.underline) attrs |= A_UNDERLINE;
  int pair = 0;
  if (UsesColours(depth_)) {
    pair = pairs_.PairFor(style.foreground, style.background);
  }
  // A hidden cell is written as a space rather than skipped, so that it replaces what stood there.
  // The zero ends the string for setcchar.
  wchar_t text[2] = {static_cast<wchar_t>(style.hidden ? U' ' : glyph), 0};
  cchar_t cell;
  // With extended colours ncurses takes the pair from the int behind the last argument, not from
  // the short.
  setcchar(&cell, text, attrs, static_cast<short>(pair), &pair);
  // The bottom right cell cannot advance the cursor and reports an error;
  // the cell is drawn all the same.
  mvwadd_wch(stdscr, row, column, &cell);
}

void CursesScreen::PlaceCursor(int column, int row, CursorLook look) {
  wmove(stdscr, row, column);
  SetCursorLook(look);
}

void CursesScreen::AskToEnlarge(int width, int height) {
  werase(stdscr);
  char line[80];
  std::snprintf(line, sizeof line, "Please enlarge this terminal to 80 x 25");
  // Limiting the text to the width cuts it at the edge instead of letting it wrap.
  mvwaddnstr(stdscr, 0, 0, line, width);
  std::snprintf(line, sizeof line, "(it is %d x %d now).", width, height);
  mvwaddnstr(stdscr, 1, 0, line, width);
  SetCursorLook(CursorLook::kHidden);
}

void CursesScreen::Clear() { werase(stdscr); }

void CursesScreen::Flush() { wrefresh(stdscr); }

void CursesScreen::SetCursorLook(CursorLook look) {
  int visibility = look == CursorLook::kHidden   ? 0
                   : look == CursorLook::kNormal ? 1
                                                 : 2;
  // The initial -1 matches no visibility, so the first call gets through to curs_set.
  if (visibility == cursorVisibility_) return;
  // Terminals that cannot show the wanted look keep their own.
  curs_set(visibility);
  cursorVisibility_ = visibility;
}

}  // namespace paxmere
