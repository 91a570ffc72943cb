// Menus worked with the paddle: a framed window listing up to 20 items,
// each led by its key character. Keyed E moves the highlight down, T up, K
// chooses, I leaves, and an item's digit chooses it at once. The main menu,
// the settings menus and the exercise setups build and run them;
// AnchorPoint tells them where to open an editor or a file selector over a
// menu.

#ifndef PAXMERE_DIALOGS_MENU_H_
#define PAXMERE_DIALOGS_MENU_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "console/screen.h"

namespace paxmere {

inline constexpr int kMenuItems = 20;
inline constexpr int kMenuItemLength = 40;

// A screen cell, column then row (1-based).
struct ScreenPoint {
  uint8_t col = 0;
  uint8_t row = 0;
};

// Owned by the caller. Before BuildMenu the caller sets window.frameKind,
// window.title and itemList; the rest is filled in by the menu.
struct Menu {
  // Items and keys are indexed 1 to count, like current; slot 0 is unused.
  BoundedString<kMenuItemLength> items[kMenuItems + 1];
  char keys[kMenuItems + 1] = {};
  int16_t count = 0;
  int16_t current = 1;
  // The item RunMenu last drew highlighted.
  int16_t previous = 1;
  // Common width of the items once padded with blanks.
  int16_t itemWidth = 1;
  // Every item followed by "/", the last one included, e.g. "1 Speed/2 Pitch/".
  // Longer than a ShortString holds, for menus of many items with values.
  std::string itemList;
  Window window;
};

// One entry of an itemList: key, blank, label and the closing "/".
ShortString MenuItem(char key, const ShortString& label);
// An entry that shows a value: key, blank and label, then value
// right-aligned to end in the item's width-th column, and the "/".
ShortString ValueItem(char key, const ShortString& label,
                      const ShortString& value, int width);

// Parses itemList (a 21st and later item overwrite item 20; texts are cut
// to 40), opens the window with its top-left corner at col, row and draws
// every item unhighlighted. current and previous become 1; a caller that
// wants another item highlighted sets both afterwards.
void BuildMenu(Menu* menu, int col, int row);

// Shows the highlight and reads keyed letters until an item is chosen.
// Returns the chosen item's key, or 'I' when the user left the menu. The
// window stays open; current and previous hold the item highlighted last.
char RunMenu(Menu* menu);

// Closes the menu's window if it is open, restoring what it covered.
void CloseMenu(Menu* menu);

// Where over a menu's window an editor or a file selector opens: the four
// quarter points from the top left clockwise, or the centre.
enum class AnchorKind : uint8_t {
  TopLeft = 1,
  TopRight = 2,
  BottomRight = 3,
  BottomLeft = 4,
  Centre = 5,
};

// Sets *point to the cell of win that kind names. A value that is none of
// the five leaves *point unchanged.
void AnchorPoint(AnchorKind kind, const Window& win, ScreenPoint* point);

// GotoColRow(col, row), then Write(text).
void WriteTextAt(std::string_view text, int col, int row);

// Moves the cursor to col, row and writes ch there in TextAttribute; the
// cursor stays on that cell (the key character of a menu item).
void PutKeyChar(char ch, int col, int row);

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_MENU_H_
