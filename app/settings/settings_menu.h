// The pattern every settings menu of the trainer follows: the menu shows
// current values in its items, so it is built afresh for each choice, acted
// on while it is still open (an editor opens over it), then closed, and the
// next build gets the highlight of the item last used. The paddle settings
// menus and the exercise setups visit their menus through here.

#ifndef PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_
#define PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/short_string.h"
#include "dialogs/menu.h"

namespace paxmere {

// Where a settings menu opens and where its editors go.
struct MenuPlace {
  int col = 1;
  int row = 1;
  ShortString title;  // empty for none
  // Where the editors open over the menu.
  AnchorKind anchorKind = AnchorKind::TopRight;
};

// Acts on the key the user chose; point is where an editor opens.
using MenuAction = std::function<void(char key, ScreenPoint point)>;

// One choice in a menu of itemList at place: builds it with *item
// highlighted, runs it, calls act with the key (also with 'I') while the
// menu is open, then keeps the highlight in *item, closes the menu and
// returns the key.
char VisitSettingsMenu(std::string_view itemList, const MenuPlace& place,
                       int16_t* item, const MenuAction& act);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_
