// Text files of lines, as the configuration, the QSO file, the log and the
// reading texts are kept: lines end in CR LF (LF alone is read too), every
// operation leaves an I/O result that IoResult() reads and clears, and
// names are found without regard to letter case, as on DOS. A file is read
// a piece at a time as its lines are asked for, so what it costs is a
// buffer and the line, whatever the size of the file.

#ifndef PAXMERE_RUNTIME_TEXT_FILE_H_
#define PAXMERE_RUNTIME_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "platform/platform.h"

namespace paxmere {

// The I/O result of the file operations since the last call: 0 when all
// succeeded, else the code of the first that failed. Reading it clears it.
// Operations on a file that is not open (or not open that way) do nothing
// but leave a result.
int IoResult();

// The name of an existing file matching name without regard to case, or
// name itself when none matches.
std::string ResolveFileName(const std::string& name);
// The same among the entries of a directory listing.
std::string ResolveFileName(const std::string& name,
                            const std::vector<DirEntry>& entries);

class TextFile {
 public:
  // Positions at the first line; result 2 if the file is missing, is no
  // regular file or holds more than maxBytes bytes. A read that fails
  // later ends the file there, with result 100.
  void OpenRead(const ShortString& name, size_t maxBytes);
  // Replaces the file of that name by an empty one at once (result 5 if it
  // cannot be made); what is written follows at Close.
  void Create(const ShortString& name);
  // Like Create, but the old file stays untouched until Close replaces it
  // in one step with the new one whole; a failed Close leaves it as it was.
  void CreateReplacing(const ShortString& name);
  // Writes what was buffered; result non-zero if the write failed.
  void Close();
  // The system's reason why the file could not be opened, read, made or
  // written (by the last operation that failed); empty until then.
  const std::string& error() const { return error_; }

  // The characters up to the end of the line, cut to capacity (1-255).
  ShortString ReadLine(int capacity = 255);
  // A signed decimal integer; leading blanks and line ends are skipped.
  // A malformed or out-of-range number leaves a non-zero result.
  int16_t ReadInteger();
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
  // False, with the result set, when the file is not open for that.
  bool Readable();
  bool Writable();
  // The next character of the file, or -1 at its end.
  int Peek();
  // The next piece of the file into the buffer; false at the end.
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
