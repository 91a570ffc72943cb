// Text files of lines, as the configuration, the QSO file, the log and the
// reading texts are kept: lines end in CR LF (LF alone is read too), every
// operation leaves an I/O result that IoResult() reads and clears, and
// names are found without regard to letter case, as on DOS.

#ifndef PAXMERE_UI_TEXT_FILE_H_
#define PAXMERE_UI_TEXT_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ui/short_string.h"

namespace paxmere {

// The I/O result of the last file operation; reading it clears it.
int IoResult();

// The name of an existing file matching name without regard to case, or
// name itself when none matches.
std::string ResolveFileName(const std::string& name);

class TextFile {
 public:
  // Positions at the first line; result 2 if the file is missing.
  void OpenRead(const ShortString& name);
  // Starts a new, empty file of that name; written at Close.
  void Create(const ShortString& name);
  // Like Create, but Close replaces the old file only once the new one is
  // whole.
  void CreateReplacing(const ShortString& name);
  // Writes what was buffered; result non-zero if the write failed.
  void Close();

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
  Mode mode_ = Mode::Closed;
  bool atomic_ = false;
  std::string name_;
  std::string data_;
  size_t pos_ = 0;
};

// One directory entry found by FindFirstEntry / FindNextEntry.
struct FoundEntry {
  std::string name;
  uint8_t attributes = 0;  // 0x10 for a directory
  uint64_t size = 0;
};

// Directory search with a pattern such as "*.QSO" (without regard to
// case). Returns 0 and fills entry while one is found, non-zero after.
int FindFirstEntry(const std::string& pattern, int attributes,
                   FoundEntry* entry);
int FindNextEntry(FoundEntry* entry);

}  // namespace paxmere

#endif  // PAXMERE_UI_TEXT_FILE_H_
