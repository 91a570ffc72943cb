// The course's confusions window: the pairs of a sign played and the sign
// keyed in its place, the most frequent first, with how often, or "No
// confusions yet". The course's setup menu opens it.

#ifndef PAXMERE_APP_COURSE_CONFUSIONS_WINDOW_H_
#define PAXMERE_APP_COURSE_CONFUSIONS_WINDOW_H_

#include <cstddef>

#include "app/records/confusions.h"
#include "base/short_string.h"

namespace paxmere {

inline constexpr size_t kConfusionsShown = 10;

// One row of the table: the played sign's name from its second column,
// the keyed one's from its tenth, the count ending in its 21st.
ShortString ConfusionRow(const Confusion& confusion);

// Opens the window at column 27, row 5, writes the first kConfusionsShown
// of the worst pairs of confusions, waits until anything is keyed and
// closes it again.
void ShowConfusions(const Confusions& confusions);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_CONFUSIONS_WINDOW_H_
