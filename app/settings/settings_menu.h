// The pattern every settings menu of the trainer follows: the menu shows
// current values in its items, so it is built afresh for each choice, acted
// on while it is still open (an editor opens over it), then closed, and the
// next build gets the highlight of the item last used. The paddle settings
// menus and the exercise setups visit their menus through here, the menus
// of the Skill Drill and of reading practice from a table of their items.

#ifndef PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_
#define PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "app/settings/settings.h"
#include "base/short_string.h"
#include "dialogs/menu.h"
#include "runtime/messages.h"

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

// The number editor titled with title, at point, within min..max.
void EditSetting(MessageId title, int16_t min, int16_t max, ScreenPoint point,
                 int16_t* value);

// A bound of a number editor: a fixed number, or another setting as it
// stands when the editor opens (a later change of that setting does not
// move this one back into range).
struct Bound {
  constexpr Bound(int fixed) : fixed(static_cast<int16_t>(fixed)) {}
  constexpr Bound(int16_t Settings::*setting) : setting(setting) {}
  int16_t Value(const Settings& settings) const {
    return setting != nullptr ? settings.*setting : fixed;
  }

  int16_t fixed = 0;
  int16_t Settings::*setting = nullptr;
};

// A number setting that an item shows and edits, the editor titled with
// the item's label.
struct NumberEdit {
  int16_t Settings::*value = nullptr;
  Bound min = 0;
  Bound max = 0;
};

// One item of a menu built from a table: its key and label, then either
// the number it edits, or what it shows (nullptr for nothing) and what
// choosing it does to the settings, or whether the room that visits the
// menu acts on it (on what the settings do not hold: the Skill Drill's
// log items on the last run's record). An item that does none of these
// ends the menu.
struct SettingsItem {
  char key;
  MessageId label;
  NumberEdit number = {};
  ShortString (*shown)(const Settings& settings) = nullptr;
  void (*act)(Settings& settings, ScreenPoint point) = nullptr;
  bool roomActs = false;

  bool EndsMenu() const {
    return number.value == nullptr && act == nullptr && !roomActs;
  }
};

using SettingsItems = std::span<const SettingsItem>;

// What an item of a file's base name shows: the name, "?" while empty.
template <ShortString Settings::*name>
ShortString FileNameShown(const Settings& settings) {
  const ShortString& shown = settings.*name;
  return shown.empty() ? ShortString("?") : shown;
}
// Chooses *name in the file selector of the files ending in extension,
// titled title, at point.
void SelectFileName(const ShortString& title, const char* extension,
                    ScreenPoint point, ShortString* name);

// One choice in the menu of items at place, showing the values of
// settings right-aligned in width columns: acts on the chosen item while
// the menu is open, on settings, or through roomAct for an item the room
// acts on. Returns the key when the choice ends the menu ('I' included),
// otherwise 0.
char VisitItemMenu(Settings& settings, SettingsItems items, int width,
                   const MenuPlace& place, int16_t* highlight,
                   const MenuAction& roomAct = nullptr);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SETTINGS_MENU_H_
