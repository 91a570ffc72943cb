/*
 * Turns a slash-separated item list into a framed window and lets the user choose from it with
 * keyed letters. BuildMenu parses the list, opens the window and draws the items plain; RunMenu
 * then moves a bar over them until one is chosen or the menu is left, and CloseMenu takes the
 * window away. Both drawing steps change the global TextAttribute and put its old value back at
 * the end.
 */
#include "dialogs/menu.h"

#include "base/ascii_case.h"
#include "console/console.h"
#include "console/text_format.h"
#include "morse/morse_code.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The rest of the list from p (0-based) up to the next "/": the list ends
// its last item with "/" too, and one that does not is taken to its end.
int ItemLength(std::string_view list, int p) {
  size_t slash = list.find('/', p);
  if (slash == std::string_view::npos) return static_cast<int>(list.size()) - p;
  return static_cast<int>(slash) - p;
}

// An item's row: a blank, the item padded to the menu's width, a blank.
// Built wider than an item may hold, so the bar always spans the interior.
void DrawItemRow(const Menu& menu, int i) {
  ShortString row(" ");
  row += menu.items[i];
  while (row.size() < menu.itemWidth + 1 && row.size() < 254) row += ' ';
  row += ' ';
  WriteTextAt(row.view(), menu.window.left + 1, menu.window.top + i);
}

void DrawPlain(const Menu& menu, int i) {
  TextAttribute = Colour(ColourRole::MenuText);
  DrawItemRow(menu, i);
  TextAttribute = Colour(ColourRole::MenuKey);
  // Written after the row, which would otherwise cover it: column left + 1 holds the leading
  // blank, so the item's first character is at left + 2.
  PutKeyChar(menu.keys[i], menu.window.left + 2, menu.window.top + i);
}

void DrawHighlighted(const Menu& menu, int i) {
  TextAttribute = Colour(ColourRole::MenuBar);
  DrawItemRow(menu, i);
}

}  // namespace

// The label must not contain "/", because BuildMenu would split the item there.
ShortString MenuItem(char key, const ShortString& label) {
  return ShortString::Char(key) + " " + label + "/";
}

ShortString ValueItem(char key, const ShortString& label,
                      const ShortString& value, int width) {
  ShortString item = ShortString::Char(key) + " " + label;
  PadRight(&item, width, value);
  item += '/';
  return item;
}

void BuildMenu(Menu* menu, int col, int row) {
  menu->count = 0;
  menu->current = 1;
  menu->previous = 1;
  menu->itemWidth = 1;
  std::string_view list = menu->itemList;
  int p = 0;  // 0-based start of the next item
  // For "1 Speed/2 Pitch/" p goes 0, 8, 16 and the loop ends with two items. The body runs at
  // least once, so an empty list still gives one item, with a blank as its key, and current = 1
  // stays a valid index.
  do {
    if (menu->count < kMenuItems) ++menu->count;
    int length = ItemLength(list, p);
    BoundedString<kMenuItemLength>& item = menu->items[menu->count];
    item = list.substr(std::min<size_t>(p, list.size()), length);
    menu->keys[menu->count] = UpperCase(item.empty() ? ' ' : item[0]);
    if (item.size() > menu->itemWidth) menu->itemWidth = item.size();
    p += length + 1;
  } while (static_cast<int>(list.size()) > p + 1);

  ShortString footer(Message(msgSelectItem));
  if (footer.size() > menu->itemWidth) menu->itemWidth = footer.size();

  Window& win = menu->window;
  win.width = menu->itemWidth + 4;
  win.height = menu->count + 4;
  win.frameAttribute = Colour(ColourRole::MenuFrame);
  win.interiorAttribute = Colour(ColourRole::MenuText);
  win.left = col;
  win.top = row;
  win.footer = footer;
  OpenWindow(&win);
  // Read back after opening, so that the items are padded to the width the window really has.
  menu->itemWidth = win.width - 4;

  uint8_t saved = TextAttribute;
  for (int i = 1; i <= menu->count; ++i) {
    BoundedString<kMenuItemLength>& item = menu->items[i];
    // The footer can make itemWidth larger than 40, which an item cannot reach; without the second
    // test this loop would not end. DrawItemRow fills the rest of the row.
    while (item.size() < menu->itemWidth && item.size() < kMenuItemLength) {
      item += ' ';
    }
    DrawPlain(*menu, i);
  }
  TextAttribute = saved;
}

char RunMenu(Menu* menu) {
  uint8_t saved = TextAttribute;
  DrawHighlighted(*menu, menu->current);
  char c = 0;
  bool done = false;
  while (!done) {
    ShortString keyed = ReadKeyedChar();
    // Nothing decoded counts as 0, which matches no command and no item key.
    c = keyed.empty() ? 0 : keyed[0];
    if (c == 'K' || c == 'I') {
      done = true;
    } else if (c == 'T') {
      --menu->current;
    } else if (c == 'E') {
      ++menu->current;
    } else if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      // An item's own key: a digit, or a letter other than the four that
      // move and choose, for items beyond the ninth.
      for (int i = 1; i <= menu->count; ++i) {
        if (menu->keys[i] == UpperCase(c)) {
          menu->current = i;
          done = true;
        }
      }
    }
    // Steps past either end are pulled back before the redraw, so the bar stops there without
    // wrapping and no index outside 1 to count is drawn.
    if (menu->current > menu->count) menu->current = menu->count;
    if (menu->current < 1) menu->current = 1;
    if (menu->current != menu->previous) {
      DrawPlain(*menu, menu->previous);
      DrawHighlighted(*menu, menu->current);
      menu->previous = menu->current;
    }
  }
  TextAttribute = saved;
  return c == 'I' ? 'I' : menu->keys[menu->current];
}

void CloseMenu(Menu* menu) {
  if (menu->window.isOpen) CloseWindow(&menu->window);
}

void AnchorPoint(AnchorKind kind, const Window& win, ScreenPoint* point) {
  // Divided before multiplying, so fractions are lost early: with left 10 and width 35 a quarter
  // is 8, and the right-hand points are at 10 + 24 = 34.
  int quarterCol = win.width / 4;
  int quarterRow = win.height / 4;
  int col, row;
  switch (kind) {
    case AnchorKind::TopLeft:
      col = win.left + quarterCol;
      row = win.top + quarterRow;
      break;
    case AnchorKind::TopRight:
      col = win.left + quarterCol * 3;
      row = win.top + quarterRow;
      break;
    case AnchorKind::BottomRight:
      col = win.left + quarterCol * 3;
      row = win.top + quarterRow * 3;
      break;
    case AnchorKind::BottomLeft:
      col = win.left + quarterCol;
      row = win.top + quarterRow * 3;
      break;
    case AnchorKind::Centre:
      col = win.left + win.width / 2;
      row = win.top + win.height / 2;
      break;
    default:
      // Leaves before the assignments below, since col and row have no value here.
      return;
  }
  point->col = static_cast<uint8_t>(col);
  point->row = static_cast<uint8_t>(row);
}

void WriteTextAt(std::string_view text, int col, int row) {
  GotoColRow(col, row);
  Write(text);
}

void PutKeyChar(char ch, int col, int row) {
  GotoColRow(col, row);
  WriteChar(ch);
  // none
  GotoColRow(col, row);
}

}  // namespace paxmere
