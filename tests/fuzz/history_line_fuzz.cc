// Fuzz target: the history file's reader on an arbitrary file, and the
// Skill Drill's character tally on its "chars" fields and on the whole
// input. Whatever reads must read back the same once the program's own
// writers have written it: a line through HistoryLine, the file as
// AppendHistory puts its lines, a tally through TallyField, less the tabs
// and line ends that TallyField promises to leave out. A tally that is
// refused leaves the one it would have added to as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/character_tally.h"
#include "app/records/history_file.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void CheckTally(std::string_view value) {
  // Counts a refused tally must leave alone and a read one add to.
  CharacterTally base;
  for (CharacterCount& count : base.counts) count = {2, 1};
  CharacterTally read, added = base;
  bool reads = ParseTallyField(value, &read);
  FuzzCheck(ParseTallyField(value, &added) == reads,
            "a tally reads whatever it is added to");
  if (!reads) {
    FuzzCheck(read == CharacterTally() && added == base,
              "a refused tally changes nothing");
    return;
  }
  for (int code = 0; code < 256; ++code) {
    const CharacterCount& count = read.counts[code];
    FuzzCheck(count.wrong >= 0 && count.wrong <= count.calls &&
                  count.calls <= kMaxTallyCount,
              "a character is wrong at most as often as it stood in calls");
    FuzzCheck(
        added.counts[code].calls == base.counts[code].calls + count.calls &&
            added.counts[code].wrong == base.counts[code].wrong + count.wrong,
        "a tally adds its counts");
  }
  std::string written = TallyField(read);
  FuzzCheck(written.find_first_of("\t\r\n") == std::string::npos,
            "a written tally fits in a field");
  CharacterTally reread;
  FuzzCheck(ParseTallyField(written, &reread), "a written tally reads");
  for (char c : {'\t', '\r', '\n'}) read[c] = CharacterCount();
  FuzzCheck(reread == read, "a written tally reads back the same");
}

void CheckEntry(const HistoryEntry& entry) {
  const LocalTime& t = entry.when;
  FuzzCheck(t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 &&
                t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 &&
                t.minute >= 0 && t.minute <= 59,
            "the date and time are within their ranges");
  for (const HistoryField& field : entry.fields) {
    FuzzCheck(!field.name.empty() &&
                  field.name.find_first_of("=\t\r\n") == std::string::npos,
              "a field's name holds no =, tab or line end");
    FuzzCheck(field.value.find_first_of("\t\r\n") == std::string::npos,
              "a field's value holds no tab or line end");
  }
  HistoryEntry again;
  FuzzCheck(ParseHistoryLine(HistoryLine(entry), &again) && again == entry,
            "a written line reads back the same");
  const std::string* tally = entry.Field(kTallyFieldName);
  if (tally != nullptr) CheckTally(*tally);
}

void Read(const uint8_t* data, size_t size) {
  std::string_view contents(reinterpret_cast<const char*>(data), size);
  HistoryEntry whole;
  if (ParseHistoryLine(contents, &whole)) CheckEntry(whole);
  std::vector<HistoryEntry> entries = ParseHistory(contents);
  std::string file;
  for (const HistoryEntry& entry : entries) {
    CheckEntry(entry);
    file += HistoryLine(entry) + "\r\n";
  }
  FuzzCheck(ParseHistory(file) == entries,
            "a written file reads back the same");
  CheckTally(contents);
  FuzzCheck(WorstCharacters(entries, 5).size() <= 5,
            "the worst characters are at most as many as asked");
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Read(data, size);
  return 0;
}
