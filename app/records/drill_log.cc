/*
 * Turns the totals, lines and details of a run into text. LogFileLines puts the statistics first,
 * then the logged lines, then whatever DetailLines yields, and WriteLogFile sends that list to a
 * file. A figure that would need a division by zero is left out together with its label.
 */
#include "app/records/drill_log.h"

#include <cstdio>
#include <string>

#include "app/records/character_table.h"
#include "console/text_format.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"

namespace paxmere {

void AppendLog(DrillLog& log, const ShortString& line) { log.push_back(line); }

ShortString SecondsText(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%4.2f", seconds);
  return ShortString(text);
}

// The fraction is dropped, not rounded: 5 successes in 130 seconds give 18000 / 130 = 138. The
// caller has to rule out zero seconds, as LogFileLines does.
long SuccessRate(int successes, int elapsedSeconds) {
  return long{successes} * 3600 / elapsedSeconds;
}

std::vector<ShortString> DetailLines(const DrillDetails& details) {
  std::vector<ShortString> lines;
  const DrillDetails& t = details;
  if (!t.detailed) return lines;
  lines.push_back("");
  lines.push_back(Message(msgMissedCharacters));
  lines.push_back(CharacterTableHeading());
  for (const MissedCharacter& m : MissedCharacters(t.characters)) {
    lines.push_back(CharacterTableRow(m));
  }
  // Tests whether there is a seed, not its value, so a seed of 0 is listed too.
  if (t.seed) {
    lines.push_back("");
    lines.push_back(Message(msgSeed) + ShortString(std::to_string(*t.seed)));
  }
  return lines;
}

std::vector<ShortString> LogFileLines(const DrillRecord& record) {
  const DrillTotals& t = record.drillTotals;
  std::vector<ShortString> lines;
  lines.push_back(Message(msgStatistics) + ":");
  lines.push_back("");
  lines.push_back(Message(msgTotalCalls) + IntToText(t.totalCalls));
  lines.push_back(Message(msgTotalSuccess) + IntToText(t.successes));
  if (t.successes > 0) {
    lines.push_back(Message(msgMeanAnswerTime) +
                    SecondsText(t.answerTimeSum / t.successes));
  }
  // The run clock counts down: 180 seconds at the start and 30 left make 150 elapsed.
  int elapsed = t.runSeconds - t.remainingAtLastCall;
  if (elapsed > 0) {
    lines.push_back(Message(msgSuccessRate) +
                    IntToText(SuccessRate(t.successes, elapsed)));
  }
  lines.push_back("");
  for (const LogLine& line : record.drillLog) lines.push_back(line);
  for (const ShortString& line : DetailLines(record.drillDetails)) {
    lines.push_back(line);
  }
  return lines;
}

bool WriteLogFile(const DrillRecord& record, const ShortString& name) {
  TextFile file;
  file.CreateReplacing(name);
  for (const ShortString& line : LogFileLines(record)) {
    file.WriteText(line);
    file.EndLine();
  }
  // The write calls above return nothing that is looked at, so a failure in any of them has to
  // show in the result of Close.
  return file.Close();
}

}  // namespace paxmere
