// The history line of a pass of keying practice that ended with a fist
// report: the kind KEYING, the keyer settings it was keyed against
// (speed, dashratio, gapratio, as the configuration holds them), then the
// report's figures: letters, seconds, cpm, ratio, weight (percent),
// letterspacing and wordspacing (dots), dotspread and dashspread
// (percent). A figure with nothing to measure is left out. Keying
// practice appends it to the history file.

#ifndef PAXMERE_APP_RECORDS_FIST_HISTORY_H_
#define PAXMERE_APP_RECORDS_FIST_HISTORY_H_

#include "app/records/history_file.h"
#include "keyer/fist_tally.h"
#include "platform/platform.h"

namespace paxmere {

struct Settings;

// The line of figures keyed against settings.
HistoryEntry KeyingHistoryEntry(const Settings& settings,
                                const FistFigures& figures,
                                const LocalTime& when);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_FIST_HISTORY_H_
