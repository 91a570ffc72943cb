// The record of the last Skill Drill run: one line per completed call, in
// order, each cut to 50 characters, and the run's totals. The drill fills
// them during a run; the setup menu shows the lines in the log viewer and
// writes both to a numbered log file.

#ifndef PAXMERE_APP_RECORDS_DRILL_LOG_H_
#define PAXMERE_APP_RECORDS_DRILL_LOG_H_

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "app/records/character_tally.h"
#include "base/short_string.h"

namespace paxmere {

inline constexpr int kLogLineLength = 50;
using LogLine = BoundedString<kLogLineLength>;

// First to last; the viewer walks it both ways from any line.
using DrillLog = std::list<LogLine>;

struct DrillTotals {
  int16_t totalCalls = 0;           // answered or lost
  int16_t successes = 0;            // answered
  double answerTimeSum = 0;         // seconds, over the answered calls
  int16_t remainingAtLastCall = 0;  // seconds on the run clock
  // Seconds the run clock started from: the rates are reckoned against
  // the run's own length, also after the duration setting has changed.
  int16_t runSeconds = 0;
  // The speeds of the answered calls' stations, as they ended (after any
  // QRS or QRQ), added up: the history keeps their mean.
  int32_t answeredSpeedSum = 0;
};

// What else the last run leaves for its detailed log and its history.
struct DrillDetails {
  // The characters of the completed calls, and how often the answers
  // missed them.
  CharacterTally characters;
  // The seed the run's random numbers started from, so that the run can
  // be replayed; none when the run took them as they came.
  std::optional<uint32_t> seed;
  // The detailed log was on when the run began: the log lists the
  // characters missed and the seed after its lines.
  bool detailed = false;
  // Seconds on the run clock after the last completed call (answered or
  // lost), the run's length before any: the history's time and rate run
  // up to it, however long the user waited before ending the run.
  int16_t remainingAtLastCompletedCall = 0;
};

// The last run's lines, totals and details, for the setup menu shown after
// it to explore and save, and the number its log file is saved under.
struct DrillRecord {
  DrillLog drillLog;
  DrillTotals drillTotals;
  DrillDetails drillDetails;
  // Number proposed for the next saved log file; 1 at program start.
  int16_t logFileNumber = 1;
};

// Adds the first 50 characters of line at the end of log.
void AppendLog(DrillLog& log, const ShortString& line);

// A time in seconds as the drill shows it: 2 decimals, right-aligned in
// at least 4 positions.
ShortString SecondsText(double seconds);
// Successes an hour after elapsedSeconds of a run; elapsedSeconds > 0.
long SuccessRate(int successes, int elapsedSeconds);

// For a detailed log, what follows its lines: an empty line, the table of
// the characters missed (the worst first) and, when the run was seeded, an
// empty line and the seed. Nothing otherwise.
std::vector<ShortString> DetailLines(const DrillDetails& details);
// The lines of the log file: the statistics in the current language, an
// empty line, then every log line and the DetailLines().
std::vector<ShortString> LogFileLines(const DrillRecord& record);
// Writes LogFileLines() to the file name, replacing one of that name only
// once the new one is whole. False when it could not be written.
bool WriteLogFile(const DrillRecord& record, const ShortString& name);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_DRILL_LOG_H_
