/*
 * Reads and writes text files the DOS way, with the whole text held in memory. OpenRead loads the
 * file into data_ and the read calls move pos_ through it; after Create or CreateReplacing the
 * write calls append to data_, and Close saves it. Failures are not returned but kept in ioResult
 * until IoResult() fetches them. The directory search keeps its results in found and nextFound,
 * which the whole module shares, so a new search ends the one before.
 */
#include "screen/text_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "screen/dos_services.h"

namespace paxmere {

namespace {

// I/O result codes, numbered as DOS programs know them.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kNoMoreFiles = 18;
constexpr int kReadPastEnd = 100;
constexpr int kWriteFailed = 101;
constexpr int kNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kBadNumber = 106;

constexpr char kEndOfFileMark = '\x1A';

// The first failure since IoResult() last read it: a later success must not
// hide it from a caller that tests after several operations.
int ioResult = 0;

void Fail(int code) {
  if (ioResult == 0) ioResult = code;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as much of b as a is long.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCase(x) == UpperCase(y);
         });
}

// A DOS pattern: "*" any run of characters, "?" any one; letters match
// without regard to case. "*.*" matches every name, with a dot or not.
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // star is the place of the last "*" seen, and resume is where the name goes on after the run it
  // covers. On a mismatch that run grows by one and matching restarts behind the star. For "*.QSO"
  // and "a.b.qso" the first dot fails at "b", the run grows to "a.b", and the rest fits. Only the
  // last star needs retrying.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' ||
                UpperCase(pattern[p]) == UpperCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // With the name used up, only stars may remain: "ab?" does not match "ab".
  return p == pattern.size();
}

constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kDirectory = 0x10;

std::vector<FoundEntry> found;
size_t nextFound = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Reading clears the code, so a caller that needs it twice must keep it.
int IoResult() {
  int result = ioResult;
  ioResult = 0;
  return result;
}

// An exact match wins at once. Otherwise the lowest name in byte order is taken, so the choice
// does not depend on the order of the listing: for "TRAIN.CFG", "Train.cfg" is chosen before
// "train.cfg". A name without a match comes back unchanged, to be created or to fail as given.
std::string ResolveFileName(const std::string& name) {
  // Only names in the current directory are looked up; a path is used as
  // given.
  if (name.find('/') != std::string::npos) return name;
  std::vector<DirEntry> entries = Host().ListDirectory();
  std::string best;
  for (const DirEntry& e : entries) {
    if (e.name == name) return name;
    if (e.isDirectory || !SameIgnoringCase(e.name, name)) continue;
    if (best.empty() || e.name < best) best = e.name;
  }
  return best.empty() ? name : best;
}

void TextFile::OpenRead(const ShortString& name) {
  // Saves text still pending from writing. The test is needed because closing a closed file
  // records kNotOpen.
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  data_.clear();
  pos_ = 0;
  if (!Host().ReadFile(name_, &data_, &error_)) {
    data_.clear();
    Fail(kFileNotFound);
    return;
  }
  // Text from DOS may carry an end-of-file mark; nothing after it counts.
  size_t mark = data_.find(kEndOfFileMark);
  if (mark != std::string::npos) data_.resize(mark);
  mode_ = Mode::Reading;
}

void TextFile::Create(const ShortString& name) {
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  data_.clear();
  atomic_ = false;
  // Writing an empty file now shows at once whether the name can be written. The old contents are
  // gone from here on, even if Close fails later.
  if (!Host().WriteFile(name_, "", false, &error_)) {
    Fail(kAccessDenied);
    return;
  }
  mode_ = Mode::Writing;
}

void TextFile::CreateReplacing(const ShortString& name) {
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  data_.clear();
  // Nothing is written until Close, so an unusable name shows only there, as kWriteFailed.
  atomic_ = true;
  mode_ = Mode::Writing;
}

void TextFile::Close() {
  Mode was = mode_;
  // Set before the save, so the file ends up closed even when saving fails; its text is then
  // dropped and cannot be saved by a second Close.
  mode_ = Mode::Closed;
  if (was == Mode::Closed) {
    Fail(kNotOpen);
  } else if (was == Mode::Writing &&
             !Host().WriteFile(name_, data_, atomic_, &error_)) {
    Fail(kWriteFailed);
  }
  data_.clear();
  pos_ = 0;
}

bool TextFile::Readable() {
  if (mode_ == Mode::Reading) return true;
  Fail(mode_ == Mode::Closed ? kNotOpen : kNotOpenForInput);
  return false;
}

bool TextFile::Writable() {
  if (mode_ == Mode::Writing) return true;
  Fail(mode_ == Mode::Closed ? kNotOpen : kNotOpenForOutput);
  return false;
}

// At the end of the data this returns an empty line and records no failure, so callers must ask
// AtEnd to tell it from a real empty line.
ShortString TextFile::ReadLine(int capacity) {
  if (!Readable()) return {};
  capacity = std::clamp(capacity, 1, ShortString::kCapacity);
  size_t end = pos_;
  while (end < data_.size() && !IsLineEnd(data_[end])) ++end;
  ShortString line(std::string_view(data_).substr(
      pos_, std::min<size_t>(end - pos_, capacity)));
  // Moves to the end of the whole line, not of the part returned, so the characters beyond
  // capacity are skipped.
  pos_ = end;
  // CR LF, LF alone, or CR alone ends the line.
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  return line;
}

// Returns 0 on failure as well, so only IoResult() tells a read 0 from a bad number. The token is
// consumed either way, and the blank or line end behind it stays unread.
int16_t TextFile::ReadInteger() {
  if (!Readable()) return 0;
  while (pos_ < data_.size() &&
         (IsBlank(data_[pos_]) || IsLineEnd(data_[pos_]))) {
    ++pos_;
  }
  if (pos_ >= data_.size()) {
    Fail(kReadPastEnd);
    return 0;
  }
  size_t start = pos_;
  while (pos_ < data_.size() && !IsBlank(data_[pos_]) &&
         !IsLineEnd(data_[pos_])) {
    ++pos_;
  }
  std::string_view token = std::string_view(data_).substr(start, pos_ - start);
  // The token has at least one character, since the skipping above stopped at one that is neither
  // blank nor line end.
  bool negative = token[0] == '-';
  if (token[0] == '-' || token[0] == '+') token.remove_prefix(1);
  long value = 0;
  bool good = !token.empty();
  for (char c : token) {
    if (c < '0' || c > '9') {
      good = false;
      break;
    }
    value = value * 10 + (c - '0');
    // Stopping here keeps long digit strings from overflowing. 32768 itself must pass, as it may
    // become -32768; without the minus it is refused below.
    if (value > 32768) {
      good = false;
      break;
    }
  }
  if (negative) value = -value;
  if (!good || value > 32767) {
    Fail(kBadNumber);
    return 0;
  }
  return static_cast<int16_t>(value);
}

bool TextFile::AtEnd() {
  // True for a file that cannot be read, so that a loop reading until the end stops.
  if (!Readable()) return true;
  return pos_ >= data_.size();
}

void TextFile::WriteText(std::string_view text) {
  if (Writable()) data_ += text;
}

void TextFile::WriteInteger(long value) { WriteText(std::to_string(value)); }

void TextFile::WriteReal(double value, int width, int decimals) {
  // Large enough for the longest result: a sign, 309 digits, the point and 30 decimals.
  char text[400];
  std::snprintf(text, sizeof text, "%*.*f", std::clamp(width, 0, 255),
                std::clamp(decimals, 0, 30), value);
  WriteText(text);
}

void TextFile::WriteChar(char c) { WriteText(std::string_view(&c, 1)); }

void TextFile::EndLine() { WriteText("\r\n"); }

int FindFirstEntry(const std::string& pattern, int attributes,
                   FoundEntry* entry) {
  found.clear();
  nextFound = 0;
  for (const DirEntry& e : Host().ListDirectory()) {
    if (e.name == "." || e.name == ".." || !Matches(pattern, e.name)) {
      continue;
    }
    uint8_t kind = e.isDirectory ? kDirectory : 0;
    // A leading dot stands for the hidden attribute. ".hid.qso" gets 0x02, which attributes of 0
    // do not cover, so it is left out; 63 covers it.
    if (e.name[0] == '.') kind |= kHidden;
    // Normal files are always found; the special kinds only when asked for.
    if ((kind & (kHidden | kSystem | kDirectory) & ~attributes) != 0) continue;
    found.push_back({e.name});
  }
  std::sort(
      found.begin(), found.end(),
      [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return FindNextEntry(entry);
}

int FindNextEntry(FoundEntry* entry) {
  // *entry is left as it was when nothing remains.
  if (nextFound >= found.size()) return kNoMoreFiles;
  *entry = found[nextFound++];
  return 0;
}

}  // namespace paxmere
