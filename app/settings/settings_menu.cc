/*
 * Runs one choice in a settings menu and the editors that open over it. VisitItemMenu turns a
 * table of items into menu text, and VisitSettingsMenu builds, runs and closes the menu, calling
 * back with the key while it is still open. The callback looks the key up in the same table, then
 * edits the number, runs the item's function or hands the key to the room.
 */
#include "app/settings/settings_menu.h"

#include <string>

#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/file_selector.h"
#include "dialogs/value_editor.h"

namespace paxmere {

namespace {

// The item list of items, values right-aligned in width columns. Ten
// items of the World menu's width already pass a ShortString's 255
// characters, so the list is held whole.
std::string ItemList(const Settings& settings, SettingsItems items, int width) {
  std::string list;
  for (const SettingsItem& item : items) {
    ShortString entry;
    if (item.number.value != nullptr) {
      entry = ValueItem(item.key, Message(item.label),
                        IntToText(settings.*item.number.value), width);
    } else if (item.shown != nullptr) {
      entry =
          ValueItem(item.key, Message(item.label), item.shown(settings), width);
    } else {
      entry = MenuItem(item.key, Message(item.label));
    }
    list += entry.view();
  }
  return list;
}

const SettingsItem* Find(SettingsItems items, char key) {
  for (const SettingsItem& item : items) {
    if (item.key == key) return &item;
  }
  return nullptr;
}

void Choose(Settings& settings, const SettingsItem& item, ScreenPoint point,
            const MenuAction& roomAct) {
  // The order decides for an item that sets several fields: its number wins over act, and act over
  // the room.
  if (item.number.value != nullptr) {
    const NumberEdit& n = item.number;
    EditSetting(item.label, n.min.Value(settings), n.max.Value(settings), point,
                &(settings.*n.value));
  } else if (item.act != nullptr) {
    item.act(settings, point);
  } else if (item.roomActs && roomAct) {
    // An empty roomAct, the default, does not get here, since calling an empty std::function
    // throws.
    roomAct(item.key, point);
  }
}

}  // namespace

char VisitSettingsMenu(std::string_view itemList, const MenuPlace& place,
                       int16_t* item, const MenuAction& act) {
  Menu menu;
  menu.window.frameKind = frameDouble;
  menu.window.title = place.title;
  menu.itemList = itemList;
  BuildMenu(&menu, place.col, place.row);
  int16_t highlight = *item;
  // With the upper limit first, a menu without items gives 1, not 0; a remembered 9 among 6 items
  // becomes 6.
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

void EditSetting(MessageId title, int16_t min, int16_t max, ScreenPoint point,
                 int16_t* value) {
  char exitChar;
  EditNumber(Message(title), min, max, point, value, &exitChar);
}

void SelectFileName(const ShortString& title, const char* extension,
                    ScreenPoint point, ShortString* name) {
  char exitChar;
  SelectFile(title, Message(msgFileKeysHelp), extension, point, name,
             &exitChar);
}

char VisitItemMenu(Settings& settings, SettingsItems items, int width,
                   const MenuPlace& place, int16_t* highlight,
                   const MenuAction& roomAct) {
  // Capturing settings and roomAct by reference is enough, as choose is used only until this call
  // returns.
  auto choose = [&settings, items, &roomAct](char key, ScreenPoint point) {
    const SettingsItem* item = Find(items, key);
    if (item != nullptr) Choose(settings, *item, point, roomAct);
  };
  char key = VisitSettingsMenu(ItemList(settings, items, width), place,
                               highlight, choose);
  const SettingsItem* item = Find(items, key);
  // 'I' ends the menu even when the table has no such item; another key missing from the table
  // changes nothing and gives 0.
  bool ends = key == 'I' || (item != nullptr && item->EndsMenu());
  return ends ? key : 0;
}

}  // namespace paxmere
