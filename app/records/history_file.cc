/*
 * Writes history entries as lines of tab-separated pieces and reads them back. HistoryLine and
 * ParseHistoryLine are the two directions of the format and share the table of kinds.
 * AppendHistory adds one line to the file; ReadHistory and ReadHistoryFrom load the whole file and
 * pass it to ParseHistory, which drops the lines that do not parse. Values stay text in an entry,
 * so fields with unknown names are kept, and Number converts one only when asked.
 */
#include "app/records/history_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/settings/file_bounds.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

struct KindName {
  HistoryKind kind;
  std::string_view name;
};
// Used for writing and for reading. A kind without a row here would be written with an empty name,
// and its line would be refused when read back.
constexpr KindName kKinds[] = {
    {HistoryKind::Keying, "KEYING"},
    {HistoryKind::Drill, "DRILL"},
    {HistoryKind::Reading, "READING"},
    {HistoryKind::Course, "COURSE"},
};

std::string_view KindText(HistoryKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

// The next piece of line up to a tab (or the end), which it leaves out.
std::string_view NextPiece(std::string_view* line) {
  size_t tab = line->find('\t');
  // Without a tab, find gives npos and substr takes all that is left. Two tabs in a row yield an
  // empty piece.
  std::string_view piece = line->substr(0, tab);
  *line = tab == std::string_view::npos ? std::string_view()
                                        : line->substr(tab + 1);
  return piece;
}

// True for an empty text as well. Number relies on that for ".5" and "5."; ReadDigits rules it out
// itself.
bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Exactly digits decimal digits.
bool ReadDigits(std::string_view text, int* value) {
  // from_chars would accept a minus sign, so the digits are checked first.
  if (text.empty() || !AllDigits(text)) return false;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD HH:MM", each number within its range.
bool ReadWhen(std::string_view text, LocalTime* when) {
  // Length and separators come first, so that the fixed positions cut out below are sure to exist.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' ||
      text[10] != ' ' || text[13] != ':') {
    return false;
  }
  // Filled aside, so that *when keeps its value if a later number fails.
  LocalTime t;
  if (!ReadDigits(text.substr(0, 4), &t.year) ||
      !ReadDigits(text.substr(5, 2), &t.month) ||
      !ReadDigits(text.substr(8, 2), &t.day) ||
      !ReadDigits(text.substr(11, 2), &t.hour) ||
      !ReadDigits(text.substr(14, 2), &t.minute)) {
    return false;
  }
  // Hour and minute need no lower bound, since ReadDigits takes no sign.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
      t.minute > 59) {
    return false;
  }
  *when = t;
  return true;
}

bool ReadHistoryFile(const std::string& name, std::string* contents,
                     std::string* error) {
  std::unique_ptr<FileReader> reader =
      Host().Files().OpenFile(name, kMaxHistoryBytes, error);
  // A null reader means the file did not open; the test on the left keeps it from reaching
  // ReadAll.
  return reader != nullptr && ReadAll(std::move(reader), contents, error);
}

bool FileExists(const std::string& name) {
  for (const DirEntry& e : Host().Files().ListDirectory()) {
    if (e.name == name) return true;
  }
  return false;
}

}  // namespace

// Pads with zeros to the 16 characters ReadWhen insists on: 14:05 on the 3rd of March 2026 becomes
// "2026-03-03 14:05".
std::string WhenText(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute);
  return text;
}

// The value is stored as given and written without escaping. It must hold no tab or line end,
// which would split the line; an "=" in it does no harm, as reading splits at the first one, but
// the name may hold none.
void HistoryEntry::Add(std::string_view name, std::string value) {
  fields.push_back({std::string(name), std::move(value)});
}

void HistoryEntry::Add(std::string_view name, long value) {
  Add(name, std::to_string(value));
}

// The first field of that name wins. The pointer leads into fields, so it must not be used after
// fields has been added to.
const std::string* HistoryEntry::Field(std::string_view name) const {
  for (const HistoryField& f : fields) {
    if (f.name == name) return &f.value;
  }
  return nullptr;
}

std::optional<double> HistoryEntry::Number(std::string_view name) const {
  const std::string* value = Field(name);
  if (value == nullptr || value->empty()) return std::nullopt;
  // strtod, not from_chars: the browser build's library has no floating
  // from_chars. The whole field must be the number, finite, in plain
  // decimal: strtod alone would take hexadecimal, exponents and "inf" as
  // well, which the history never holds.
  const char* begin = value->c_str();
  std::string_view digits = *value;
  // Only the view loses its sign; strtod still starts at the sign. A second sign, as in "+-5",
  // fails the digit test.
  if (digits[0] == '-' || digits[0] == '+') digits.remove_prefix(1);
  size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? "" : digits.substr(point + 1);
  // Passes "5.", ".5" and "2.75". A lone "." has no digits at all, and in "1.2.3" the fraction
  // "2.3" still holds a point, so both are refused.
  if (whole.size() + fraction.size() == 0 || !AllDigits(whole) ||
      !AllDigits(fraction)) {
    return std::nullopt;
  }
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an older ERANGE would otherwise
  // look like its own.
  errno = 0;
  double number = std::strtod(begin, &end);
  // The end test also catches a locale with another decimal mark, where strtod would stop at the
  // "." and return only the whole part.
  if (errno == ERANGE || end != begin + value->size() ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

std::string HistoryLine(const HistoryEntry& entry) {
  std::string line = WhenText(entry.when);
  line += '\t';
  line += KindText(entry.kind);
  for (const HistoryField& f : entry.fields) {
    line += '\t';
    line += f.name;
    line += '=';
    line += f.value;
  }
  return line;
}

bool ParseHistoryLine(std::string_view line, HistoryEntry* entry) {
  // A field that went on past a line end could not be written back: the
  // line end would end the written line.
  line = line.substr(0, line.find_first_of("\r\n"));
  // Collected aside, so that *entry is untouched when the line is refused.
  HistoryEntry parsed;
  if (!ReadWhen(NextPiece(&line), &parsed.when)) return false;
  std::string_view kind = NextPiece(&line);
  bool known = false;
  for (const KindName& k : kKinds) {
    if (k.name == kind) {
      parsed.kind = k.kind;
      known = true;
    }
  }
  // An unknown kind refuses the whole line, whereas an unknown field name below is simply kept.
  if (!known) return false;
  while (!line.empty()) {
    std::string_view field = NextPiece(&line);
    size_t equals = field.find('=');
    // A piece without "=" or without a name is skipped and the rest of the line still counts. An
    // empty value is kept: Field finds it, Number gives nothing.
    if (equals == std::string_view::npos || equals == 0) continue;
    parsed.fields.push_back({std::string(field.substr(0, equals)),
                             std::string(field.substr(equals + 1))});
  }
  *entry = std::move(parsed);
  return true;
}

bool AppendHistory(const HistoryEntry& entry, std::string* reason) {
  std::string error;
  // The limit given here is the one the file is opened with for reading.
  if (Host().Files().AppendLine(ResolveFileName(kHistoryFileName),
                                HistoryLine(entry), kMaxHistoryBytes, &error)) {
    return true;
  }
  if (reason) *reason = error;
  return false;
}

std::vector<HistoryEntry> ReadHistory(std::string* reason) {
  std::string name = ResolveFileName(kHistoryFileName);
  std::string contents, error;
  if (!ReadHistoryFile(name, &contents, &error)) {
    // The list is empty either way, so the reason tells the cases apart: empty when there is no
    // history file yet, the error when there is one that could not be read.
    if (reason) *reason = FileExists(name) ? error : "";
    return {};
  }
  // Clears what the caller's string held before, which could pass for a failure.
  if (reason) reason->clear();
  return ParseHistory(contents);
}

bool ReadHistoryFrom(FileStore& files, std::vector<HistoryEntry>* entries,
                     std::string* error) {
  // The name is looked up in the listing of the given store, not in the host's own files. On
  // failure *entries keeps what it had.
  std::string name = ResolveFileName(kHistoryFileName, files.ListDirectory());
  std::unique_ptr<FileReader> reader =
      files.OpenFile(name, kMaxHistoryBytes, error);
  std::string contents;
  if (reader == nullptr || !ReadAll(std::move(reader), &contents, error)) {
    return false;
  }
  *entries = ParseHistory(contents);
  return true;
}

std::vector<HistoryEntry> ParseHistory(std::string_view contents) {
  std::vector<HistoryEntry> entries;
  std::string_view rest = contents;
  while (!rest.empty()) {
    // CR LF, LF alone or CR alone ends a line, as in the other text files.
    size_t end = rest.find_first_of("\r\n");
    // With no line end left, end is npos and the line is all the rest, so a last line without its
    // end is read too.
    std::string_view line = rest.substr(0, end);
    // Steps over the LF of a CR LF so that the pair ends one line. The size test comes before
    // rest[end + 1] because the CR may be the last byte.
    if (end != std::string_view::npos && rest[end] == '\r' &&
        end + 1 < rest.size() && rest[end + 1] == '\n') {
      ++end;
    }
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end + 1);
    HistoryEntry entry;
    // Lines that do not parse, empty ones among them, are passed over without a word, so one
    // damaged line does not cost the others.
    if (ParseHistoryLine(line, &entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace paxmere
