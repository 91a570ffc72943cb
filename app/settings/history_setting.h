// The history switch as the exercises' setup menus offer it: the Skill
// Drill's and reading practice's menus list it last, under the same
// letter, and choosing it turns the switch over. While it is on, their runs
// are kept in the history file and the main menu offers the chart.

#ifndef PAXMERE_APP_SETTINGS_HISTORY_SETTING_H_
#define PAXMERE_APP_SETTINGS_HISTORY_SETTING_H_

#include "app/settings/settings_menu.h"

namespace paxmere {

// A letter, so that the items before it keep their digits.
inline constexpr char kHistoryKey = 'H';

// "History" with "Enabled" or "Disabled"; choosing it turns the switch
// over.
extern const SettingsItem kHistoryItem;

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_HISTORY_SETTING_H_
