#include "runtime/text_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/ascii_case.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"

namespace paxmere {

namespace {

// What FindNextEntry returns once no entry is left, as DOS numbers it.
constexpr int kNoMoreFiles = 18;

constexpr char kEndOfFileMark = '\x1A';

// How much of a file is read at a time.
constexpr size_t kBufferBytes = 16384;

// A DOS pattern: "*" any run of characters, "?" any one; letters match
// without regard to case. "*.*" matches every name, with a dot or not.
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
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

std::string ResolveFileName(const std::string& name) {
  // Only names in the current directory are looked up; a path is used as
  // given.
  if (name.find('/') != std::string::npos) return name;
  return ResolveFileName(name, Host().Files().ListDirectory());
}

std::string ResolveFileName(const std::string& name,
                            const std::vector<DirEntry>& entries) {
  if (name.find('/') != std::string::npos) return name;
  std::string best;
  for (const DirEntry& e : entries) {
    if (e.name == name) return name;
    if (e.isDirectory || !SameIgnoringCase(e.name, name)) continue;
    if (best.empty() || e.name < best) best = e.name;
  }
  return best.empty() ? name : best;
}

bool TextFile::OpenRead(const ShortString& name, size_t maxBytes) {
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  reader_ = Host().Files().OpenFile(name_, maxBytes, &error_);
  if (reader_ == nullptr) return false;
  buffer_.resize(kBufferBytes);
  pos_ = end_ = 0;
  ended_ = false;
  mode_ = Mode::Reading;
  return true;
}

bool TextFile::Refill() {
  if (ended_) return false;
  long n = reader_->Read(buffer_.data(), buffer_.size(), &error_);
  if (n <= 0) {
    if (n < 0) readFailed_ = true;
    ended_ = true;
    return false;
  }
  pos_ = 0;
  end_ = static_cast<size_t>(n);
  // Text from DOS may carry an end-of-file mark; nothing after it counts.
  auto mark = std::find(buffer_.begin(), buffer_.begin() + n, kEndOfFileMark);
  if (mark != buffer_.begin() + n) {
    end_ = static_cast<size_t>(mark - buffer_.begin());
    ended_ = true;
  }
  return end_ > 0;
}

int TextFile::Peek() {
  if (pos_ == end_ && !Refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextFile::Create(const ShortString& name) {
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  data_.clear();
  atomic_ = false;
  if (!Host().Files().WriteFile(name_, "", false, &error_)) return false;
  mode_ = Mode::Writing;
  return true;
}

void TextFile::CreateReplacing(const ShortString& name) {
  if (mode_ != Mode::Closed) Close();
  name_ = ResolveFileName(name.str());
  data_.clear();
  atomic_ = true;
  mode_ = Mode::Writing;
}

bool TextFile::Close() {
  Mode was = mode_;
  mode_ = Mode::Closed;
  bool closed = was != Mode::Closed;
  if (was == Mode::Writing) {
    closed = Host().Files().WriteFile(name_, data_, atomic_, &error_);
  }
  data_.clear();
  reader_.reset();
  buffer_ = {};
  pos_ = end_ = 0;
  return closed;
}

ShortString TextFile::ReadLine(int capacity, bool* ok) {
  if (ok) *ok = false;
  if (mode_ != Mode::Reading) return {};
  readFailed_ = false;
  capacity = std::clamp(capacity, 1, ShortString::kCapacity);
  ShortString line;
  // The line may run over several pieces of the file; what goes beyond the
  // capacity is passed over, never kept.
  while (Peek() >= 0) {
    size_t stop = pos_;
    while (stop < end_ && !IsLineEnd(buffer_[stop])) ++stop;
    size_t room = static_cast<size_t>(capacity - line.size());
    line +=
        std::string_view(buffer_.data() + pos_, std::min(stop - pos_, room));
    pos_ = stop;
    if (stop < end_) break;
  }
  // CR LF, LF alone, or CR alone ends the line.
  if (Peek() == '\r') ++pos_;
  if (Peek() == '\n') ++pos_;
  if (ok) *ok = !readFailed_;
  return line;
}

std::optional<int16_t> TextFile::ReadInteger() {
  if (mode_ != Mode::Reading) return std::nullopt;
  readFailed_ = false;
  int c;
  while ((c = Peek()) >= 0 && (IsBlank(c) || IsLineEnd(c))) ++pos_;
  if (c < 0) return std::nullopt;
  // The number is the whole run of characters up to the next blank or
  // line end: a sign, then digits only.
  bool negative = c == '-';
  if (c == '-' || c == '+') ++pos_;
  long value = 0;
  bool empty = true, good = true;
  while ((c = Peek()) >= 0 && !IsBlank(c) && !IsLineEnd(c)) {
    ++pos_;
    empty = false;
    if (!good) continue;
    if (c < '0' || c > '9') {
      good = false;
      continue;
    }
    value = value * 10 + (c - '0');
    if (value > 32768) good = false;
  }
  if (negative) value = -value;
  if (empty || !good || value > 32767 || readFailed_) return std::nullopt;
  return static_cast<int16_t>(value);
}

bool TextFile::AtEnd() { return mode_ != Mode::Reading || Peek() < 0; }

void TextFile::WriteText(std::string_view text) {
  if (mode_ == Mode::Writing) data_ += text;
}

void TextFile::WriteInteger(long value) { WriteText(std::to_string(value)); }

void TextFile::WriteReal(double value, int width, int decimals) {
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
  for (const DirEntry& e : Host().Files().ListDirectory()) {
    if (e.name == "." || e.name == ".." || !Matches(pattern, e.name)) {
      continue;
    }
    uint8_t kind = e.isDirectory ? kDirectory : 0;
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
  if (nextFound >= found.size()) return kNoMoreFiles;
  *entry = found[nextFound++];
  return 0;
}

}  // namespace paxmere
