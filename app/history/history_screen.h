// The history chart screen of the main menu: the last Skill Drill runs of
// the history file, or the last reading practice runs, as two bar charts
// over time in a window over the backdrop. E and T switch between the
// drill's chart and reading practice's, W shows the characters missed
// most over the drill runs of the history, K or I leaves. The main menu
// offers it while the history switch is on.

#ifndef PAXMERE_APP_HISTORY_HISTORY_SCREEN_H_
#define PAXMERE_APP_HISTORY_HISTORY_SCREEN_H_

namespace paxmere {

// Reads the history file, shows the drill's chart first and returns once
// the user leaves.
void HistoryChartScreen();

}  // namespace paxmere

#endif  // PAXMERE_APP_HISTORY_HISTORY_SCREEN_H_
