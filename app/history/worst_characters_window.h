// A window of the characters the user misses most, the worst first, over
// the runs of the history or any others: the table of characters with up
// to kWorstShown rows. For the screens that show the history.

#ifndef PAXMERE_APP_HISTORY_WORST_CHARACTERS_WINDOW_H_
#define PAXMERE_APP_HISTORY_WORST_CHARACTERS_WINDOW_H_

#include <cstddef>
#include <vector>

#include "app/records/character_tally.h"

namespace paxmere {

inline constexpr size_t kWorstShown = 10;

// Opens the window at left, top (28 columns, 16 rows), writes the first
// kWorstShown of worst, waits until anything is keyed and closes it again.
void ShowWorstCharacters(const std::vector<MissedCharacter>& worst,
                         int left = 27, int top = 5);

}  // namespace paxmere

#endif  // PAXMERE_APP_HISTORY_WORST_CHARACTERS_WINDOW_H_
