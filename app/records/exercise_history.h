// The history lines of the Skill Drill's and reading practice's runs, and
// the one way every exercise adds a line to the history file. Each kind's
// fields follow the settings the run was made with, then its results; a
// reader skips the fields it does not know, so later figures of a run go
// at the end of its entry.
//
// DRILL: minutes, lowest, highest, effective (the stations' speeds),
// delay, patience (ms), then seconds (the run's elapsed time up to its
// last completed call), calls, successes, rate (successes an hour; left
// out before any time has passed), answertime (the mean, in seconds) and
// speed (the answered stations' mean), both left out without a success,
// then seed (the run's, when it had one: replayed with --seed) and chars
// (how often each character of the calls stood in one and was missed; left
// out before a call was completed).
// READING: speed, effective, minutes, then seconds (played) and
// characters (sent, blanks left out).

#ifndef PAXMERE_APP_RECORDS_EXERCISE_HISTORY_H_
#define PAXMERE_APP_RECORDS_EXERCISE_HISTORY_H_

#include "app/records/drill_log.h"
#include "app/records/history_file.h"
#include "platform/platform.h"

namespace paxmere {

struct Settings;

// The drill's line from the settings it ran with and the totals and
// details of its run.
HistoryEntry DrillHistoryEntry(const Settings& settings,
                               const DrillTotals& totals,
                               const DrillDetails& details,
                               const LocalTime& when);

// A reading run with settings that played seconds and sent characters.
HistoryEntry ReadingHistoryEntry(const Settings& settings, int seconds,
                                 int characters, const LocalTime& when);

// Appends entry to the history file; when that fails, a message box says
// "Not saved in PAXMERE.HST: " and the reason, and waits for anything
// keyed.
void AddToHistory(const HistoryEntry& entry);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_EXERCISE_HISTORY_H_
