// Text files of lines, as the configuration, the QSO file, the log and the
// reading texts are kept: lines end in CR LF (LF alone is read too), every
// operation that can fail says so in what it returns, and names are found
// without regard to letter case, as on DOS. A file is read a piece at a
// time as its lines are asked for, so what it costs is a buffer and the
// line, whatever the size of the file.

#ifndef PAXMERE_RUNTIME_TEXT_FILE_H_
#define PAXMERE_RUNTIME_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "platform/platform.h"

namespace paxmere {

// The name of an existing file matching name without regard to case, or
// name itself when none matches.
std::string ResolveFileName(const std::string& name);
// The same among the entries of a directory listing.
std::string ResolveFileName(const std::string& name,
                            const std::vector<DirEntry>& entries);

// An operation on a file that is not open, or not open that way, does
// nothing and fails; a write, which only fills what Close writes, just does
// nothing.
class TextFile {
 public:
  // Positions at the first line; false if the file is missing, is no
  // regular file or holds more than maxBytes bytes. A read that fails
  // later ends the file there, and the operation that met it fails.
  bool OpenRead(const ShortString& name, size_t maxBytes);
  // Replaces the file of that name by an empty one at once (false if it
  // cannot be made); what is written follows at Close.
  bool Create(const ShortString& name);
  // Like Create, but the old file stays untouched until Close replaces it
  // in one step with the new one whole; a failed Close leaves it as it was.
  void CreateReplacing(const ShortString& name);
  // Writes what was buffered; false if the write failed or the file was
  // not open.
  bool Close();
  // The system's reason why the file could not be opened, read, made or
  // written (by the last operation that failed so); empty until then.
  const std::string& error() const { return error_; }

  // The characters up to the end of the line, cut to capacity (1-255).
  // *ok (when given) tells whether the line was read without a failed
  // read; after one the line is what came before it, which most callers
  // still play or keep. A number cut short is no number, so ReadInteger
  // gives none instead.
  ShortString ReadLine(int capacity = 255, bool* ok = nullptr);
  // A signed decimal integer; leading blanks and line ends are skipped.
  // None at the end of the file, for a malformed or out-of-range number, or
  // when a read failed on the way.
  std::optional<int16_t> ReadInteger();
  // True at the end of the file, where a failed read ends it too.
  bool AtEnd();

  void WriteText(std::string_view text);
  template <int N>
  void WriteText(const BoundedString<N>& text) {
    WriteText(text.view());
  }
  void WriteInteger(long value);
  // value right-aligned in at least width positions with decimals places.
  void WriteReal(double value, int width = 4, int decimals = 2);
  void WriteChar(char c);
  void EndLine();

 private:
  enum class Mode { Closed, Reading, Writing };
  // The next character of the file, or -1 at its end.
  int Peek();
  // The next piece of the file into the buffer; false at the end, which a
  // failed read makes it, setting readFailed_.
  bool Refill();

  Mode mode_ = Mode::Closed;
  bool atomic_ = false;
  std::string name_;
  std::string error_;
  // Reading: the piece of the file at hand, from pos_ to end_; ended_ once
  // nothing follows it.
  std::unique_ptr<FileReader> reader_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  // A read failed during the operation at hand.
  bool readFailed_ = false;
  // Writing: all that is to be written at Close.
  std::string data_;
};

// One directory entry found by FindFirstEntry / FindNextEntry.
struct FoundEntry {
  std::string name;
};

// Directory search with a pattern such as "*.QSO" (without regard to
// case). Returns 0 and fills entry while one is found, non-zero after.
int FindFirstEntry(const std::string& pattern, int attributes,
                   FoundEntry* entry);
int FindNextEntry(FoundEntry* entry);

}  // namespace paxmere

#endif  // PAXMERE_RUNTIME_TEXT_FILE_H_
