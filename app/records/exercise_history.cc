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

void Add(HistoryEntry* entry, const char* name, long value) {
  entry->fields.push_back({name, IntToText(value).str()});
}

void Add(HistoryEntry* entry, const char* name, double value, int decimals) {
  entry->fields.push_back({name, RealToText(value, decimals).str()});
}

HistoryEntry Entry(HistoryKind kind, const LocalTime& when) {
  HistoryEntry entry;
  entry.when = when;
  entry.kind = kind;
  return entry;
}

}  // namespace

HistoryEntry DrillHistoryEntry(const Settings& settings,
                               const DrillTotals& totals,
                               const DrillDetails& details,
                               const LocalTime& when) {
  HistoryEntry entry = Entry(HistoryKind::Drill, when);
  Add(&entry, "minutes", settings.drillMinutes);
  Add(&entry, "lowest", settings.lowestSpeed);
  Add(&entry, "highest", settings.highestSpeed);
  Add(&entry, "effective", settings.drillEffectiveSpeed);
  Add(&entry, "delay", settings.callDelay);
  Add(&entry, "patience", settings.patience);

  int elapsed = totals.runSeconds - details.remainingAtLastCompletedCall;
  Add(&entry, "seconds", elapsed);
  Add(&entry, "calls", totals.totalCalls);
  Add(&entry, "successes", totals.successes);
  if (elapsed > 0) Add(&entry, "rate", SuccessRate(totals.successes, elapsed));
  if (totals.successes > 0) {
    Add(&entry, "answertime", totals.answerTimeSum / totals.successes, 2);
    Add(&entry, "speed",
        std::lround(static_cast<double>(totals.answeredSpeedSum) /
                    totals.successes));
  }
  if (details.seed) Add(&entry, "seed", static_cast<long>(*details.seed));
  std::string chars = TallyField(details.characters);
  if (!chars.empty()) entry.fields.push_back({kTallyFieldName, chars});
  // Further figures of the run go here, after those above.
  return entry;
}

HistoryEntry ReadingHistoryEntry(const Settings& settings, int seconds,
                                 int characters, const LocalTime& when) {
  HistoryEntry entry = Entry(HistoryKind::Reading, when);
  Add(&entry, "speed", settings.readingSpeed);
  Add(&entry, "effective", settings.readingEffectiveSpeed);
  Add(&entry, "minutes", settings.readingMinutes);
  Add(&entry, "seconds", seconds);
  Add(&entry, "characters", characters);
  return entry;
}

void AddToHistory(const HistoryEntry& entry) {
  std::string reason;
  if (!AppendHistory(entry, &reason)) {
    MessageBox(Message(msgNotSavedIn) + kHistoryFileName + ": " +
               reason);
  }
}

}  // namespace paxmere
