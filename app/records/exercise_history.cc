/*
 * Builds the history entry of a drill or reading run and appends entries to the file. The two
 * builders only fill an entry in memory from their arguments; AddToHistory alone touches the file
 * and the screen. The order of the Add calls is the order of the fields in the written line.
 */
#include "app/records/exercise_history.h"

#include <cmath>
#include <string>

#include "app/records/character_tally.h"
#include "app/settings/settings.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

void Add(HistoryEntry* entry, const char* name, double value, int decimals) {
  entry->fields.push_back({name, RealToText(value, decimals).str()});
}

}  // namespace

HistoryEntry DrillHistoryEntry(const Settings& settings,
                               const DrillTotals& totals,
                               const DrillDetails& details,
                               const LocalTime& when) {
  HistoryEntry entry{.when = when, .kind = HistoryKind::Drill, .fields = {}};
  entry.Add("minutes", settings.drillMinutes);
  entry.Add("lowest", settings.lowestSpeed);
  entry.Add("highest", settings.highestSpeed);
  entry.Add("effective", settings.drillEffectiveSpeed);
  entry.Add("delay", settings.callDelay);
  entry.Add("patience", settings.patience);

  // Counts up to the last completed call, not to the end of the run: with 120 seconds and 30 left
  // at that call, 90 count, and two successes make a rate of 7200 / 90 = 80.
  int elapsed = totals.runSeconds - details.remainingAtLastCompletedCall;
  entry.Add("seconds", elapsed);
  entry.Add("calls", totals.totalCalls);
  entry.Add("successes", totals.successes);
  if (elapsed > 0) entry.Add("rate", SuccessRate(totals.successes, elapsed));
  if (totals.successes > 0) {
    Add(&entry, "answertime", totals.answerTimeSum / totals.successes, 2);
    // The cast keeps the division from cutting the fraction before lround sees it: 299 over 3
    // successes gives 100, where whole numbers would give 99.
    entry.Add("speed",
              std::lround(static_cast<double>(totals.answeredSpeedSum) /
                          totals.successes));
  }
  if (details.seed) entry.Add("seed", static_cast<long>(*details.seed));
  std::string chars = TallyField(details.characters);
  if (!chars.empty()) entry.Add(kTallyFieldName, chars);
  // Further figures of the run go here, after those above.
  return entry;
}

HistoryEntry ReadingHistoryEntry(const Settings& settings, int seconds,
                                 int characters, const LocalTime& when) {
  HistoryEntry entry{.when = when, .kind = HistoryKind::Reading, .fields = {}};
  entry.Add("speed", settings.readingSpeed);
  entry.Add("effective", settings.readingEffectiveSpeed);
  entry.Add("minutes", settings.readingMinutes);
  entry.Add("seconds", seconds);
  entry.Add("characters", characters);
  return entry;
}

// The caller is not told of a failure, and nothing is tried again: once the box is closed, the run
// goes without its line.
void AddToHistory(const HistoryEntry& entry) {
  std::string reason;
  if (!AppendHistory(entry, &reason)) {
    MessageBox(Message(msgNotSavedIn) + kHistoryFileName + ": " + reason);
  }
}

}  // namespace paxmere
