#include "app/settings/settings_menu.h"

#include "console/screen.h"

namespace paxmere {

char VisitSettingsMenu(std::string_view itemList, const MenuPlace& place,
                       int16_t* item, const MenuAction& act) {
  Menu menu;
  menu.window.frameKind = frameDouble;
  menu.window.title = place.title;
  menu.itemList = itemList;
  BuildMenu(&menu, place.col, place.row);
  int16_t highlight = *item;
  if (highlight > menu.count) highlight = menu.count;
  if (highlight < 1) highlight = 1;
  menu.current = menu.previous = highlight;
  ScreenPoint point;
  AnchorPoint(place.anchorKind, menu.window, &point);
  char key = RunMenu(&menu);
  act(key, point);
  *item = menu.current;
  CloseMenu(&menu);
  return key;
}

}  // namespace paxmere
