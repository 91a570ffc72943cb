// The menus of the Skill Drill: the setup menu shown before every run
// (begin, keyer, "World" parameters, duration, QSO file, and once a run
// has been made its log), its submenus, the saving of the log file, and the
// pause menu of a run. Each keeps its highlight on the item last used and
// is rebuilt after every action, so that it shows the values in force in
// the settings it is handed, which its items change.

#ifndef PAXMERE_APP_DRILL_DRILL_MENUS_H_
#define PAXMERE_APP_DRILL_DRILL_MENUS_H_

#include "dialogs/menu.h"

namespace paxmere {

struct DrillRecord;
struct Settings;

enum class SetupChoice { Begin, Leave };
enum class PauseChoice { Continue, Abort };

// The setup menu, until the user begins a run or leaves for the main menu;
// once a run has left its record, the menu shows and saves its log.
SetupChoice SkillDrillMenu(Settings& settings, DrillRecord& record);
// Speeds, pitches, delay, patience and the two fist categories.
void WorldParametersMenu(Settings& settings, ScreenPoint point);
// The four fist percentages of category 1 or 2. The menu is left only
// once they add up to 100; until then a box names what is missing or too
// much.
void CategoryMenu(Settings& settings, int category, ScreenPoint point);
// Asks for the file number and writes the record's log to number + ".LOG";
// the number proposed next time is one more. A file that cannot be
// written gives no message.
void SaveLogFile(DrillRecord& record);
// The pause menu of a run: continue, paddle settings or abort.
PauseChoice QrxMenu(Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_MENUS_H_
