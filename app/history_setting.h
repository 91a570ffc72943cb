// The history switch as the exercises' setup menus offer it: the Skill
// Drill's and reading practice's menus list it last, under the same
// letter, and choosing it turns the switch over. While it is on, their runs
// are kept in the history file and the main menu offers the chart.

#ifndef PAXMERE_APP_HISTORY_SETTING_H_
#define PAXMERE_APP_HISTORY_SETTING_H_

#include "base/short_string.h"

namespace paxmere {

struct Settings;

// A letter, so that the items before it keep their digits.
inline constexpr char kHistoryKey = 'H';

// "History" with "Enabled" or "Disabled" ending in column width, and "/".
ShortString HistoryItem(const Settings& settings, int width);
// What the item shows: "Enabled" or "Disabled".
ShortString HistoryShown(const Settings& settings);
void ToggleHistory(Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_HISTORY_SETTING_H_
