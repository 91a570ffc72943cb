// The history file PAXMERE.HST of the working directory: one line for each
// run of an exercise, so that progress can be followed over weeks. A line
// is the local date and time "YYYY-MM-DD HH:MM", the kind of run (KEYING,
// DRILL, READING, COURSE), then name=value fields, all separated by tabs and
// ended by CR LF. Keying practice appends its fist reports here; the reader is
// for whatever shows the history, and skips the lines of kinds it does not
// know, so that files written by later versions still read.

#ifndef PAXMERE_APP_RECORDS_HISTORY_FILE_H_
#define PAXMERE_APP_RECORDS_HISTORY_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_store.h"
#include "platform/platform.h"

namespace paxmere {

inline constexpr const char* kHistoryFileName = "PAXMERE.HST";

enum class HistoryKind : uint8_t { Keying, Drill, Reading, Course };

struct HistoryField {
  std::string name;
  std::string value;
  bool operator==(const HistoryField&) const = default;
};

struct HistoryEntry {
  LocalTime when;
  HistoryKind kind = HistoryKind::Keying;
  // Names hold no "=", names and values no tab and no line end.
  std::vector<HistoryField> fields;

  // Adds a field; a whole number as a plain decimal.
  void Add(std::string_view name, std::string value);
  void Add(std::string_view name, long value);
  // The value of the first field called name; nullptr when there is none.
  const std::string* Field(std::string_view name) const;
  // The same read as a number; empty when absent or not a number.
  std::optional<double> Number(std::string_view name) const;
  bool operator==(const HistoryEntry&) const = default;
};

// "YYYY-MM-DD HH:MM", as a line begins.
std::string WhenText(const LocalTime& when);
// The line of entry, without its line end.
std::string HistoryLine(const HistoryEntry& entry);
// Reads one line, which ends at its first CR or LF if it holds one (so
// its line end may be left on). False for a line that is no entry of a
// known kind: a date or time that does not read, a kind it does not know.
// Fields without "=" are left out.
bool ParseHistoryLine(std::string_view line, HistoryEntry* entry);

// Appends entry to the history file, which is made if there is none,
// without reading it: programs appending at once all keep their lines
// (FileStore::AppendLine). A failure leaves the file as it was; false
// then, with the system's reason in *reason when given. A file that could
// no longer be read whole (beyond 4 MiB) is not added to either.
bool AppendHistory(const HistoryEntry& entry, std::string* reason = nullptr);
// The entries of the history file, oldest first, lines it cannot read
// skipped; none when there is no file. Also none for a file that is there
// but cannot be read (beyond 4 MiB, say), with the system's reason in
// *reason when given; *reason is empty otherwise.
std::vector<HistoryEntry> ReadHistory(std::string* reason = nullptr);
// The same from the history file among files, for the programs that read
// it without running the trainer. False with the system's reason when
// there is no such file or it cannot be read.
bool ReadHistoryFrom(FileStore& files, std::vector<HistoryEntry>* entries,
                     std::string* error);
// The entries of the lines of contents, those it cannot read skipped.
std::vector<HistoryEntry> ParseHistory(std::string_view contents);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_HISTORY_FILE_H_
