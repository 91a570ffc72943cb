// Fuzz target: the line reader of text files (reading practice, QSO
// files, the configuration) on arbitrary bytes, read a piece at a time.
// The first input byte chooses the capacity of the lines read and, bit by
// bit, whether a line or a number is read next; the rest is the file. The
// file comes in pieces of sizes taken from its own bytes, so that lines,
// numbers, line ends and the end-of-file mark fall across the pieces'
// edges; whatever the pieces, the reader must read what a reader of the
// whole file at once reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/sim_machine_testutil.h"
#include "files/forwarding_files_testutil.h"
#include "runtime/text_file.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

// Hands out at most a few bytes a read, the counts drawn from sizes.
class PieceReader : public FileReader {
 public:
  PieceReader(std::unique_ptr<FileReader> reader, std::string_view sizes)
      : reader_(std::move(reader)), sizes_(sizes) {}

  long Read(char* buffer, size_t size, std::string* error) override {
    size_t piece = 1;
    if (!sizes_.empty()) {
      piece += static_cast<unsigned char>(sizes_[next_++ % sizes_.size()]) % 40;
    }
    return reader_->Read(buffer, std::min(size, piece), error);
  }

 private:
  std::unique_ptr<FileReader> reader_;
  std::string_view sizes_;
  size_t next_ = 0;
};

// Hands out the files of another store in pieces.
class PieceFiles : public ForwardingFiles {
 public:
  PieceFiles(FileStore* files, std::string_view sizes)
      : ForwardingFiles(files), sizes_(sizes) {}

  std::unique_ptr<FileReader> OpenFile(const std::string& name, size_t maxBytes,
                                       std::string* error) override {
    std::unique_ptr<FileReader> reader =
        ForwardingFiles::OpenFile(name, maxBytes, error);
    if (reader == nullptr) return nullptr;
    return std::make_unique<PieceReader>(std::move(reader), sizes_);
  }

 private:
  std::string_view sizes_;
};

// The same reads on the whole file held at once: lines end at CR LF, LF or
// CR, a line is cut to its capacity, nothing after an end-of-file mark
// counts, and a number is a sign and digits up to a blank or a line end.
class WholeText {
 public:
  explicit WholeText(std::string_view text)
      : text_(text.substr(0, text.find('\x1A'))) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  std::string ReadLine(int capacity) {
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string line(
        text_.substr(pos_, std::min<size_t>(end - pos_, capacity)));
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return line;
  }

  // The number, or nothing with a bad one or at the end.
  bool ReadInteger(int16_t* value) {
    pos_ = std::min(text_.find_first_not_of(" \t\r\n", pos_), text_.size());
    if (AtEnd()) return false;
    size_t end = std::min(text_.find_first_of(" \t\r\n", pos_), text_.size());
    std::string_view token = text_.substr(pos_, end - pos_);
    pos_ = end;
    bool negative = token[0] == '-';
    if (token[0] == '-' || token[0] == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    long number = 0;
    for (char c : token) {
      if (c < '0' || c > '9') return false;
      number = std::min(number * 10 + (c - '0'), 100000L);
    }
    if (negative) number = -number;
    if (number < INT16_MIN || number > INT16_MAX) return false;
    *value = static_cast<int16_t>(number);
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

void ReadInPieces(const uint8_t* data, size_t size) {
  if (size == 0) return;
  SimMachine machine;
  std::string contents(reinterpret_cast<const char*>(data + 1), size - 1);
  machine.files().Put("TEXT.TXT", contents);
  PieceFiles pieces(&machine.files(), contents);
  machine.sim().UseFiles(&pieces);
  int capacity = data[0] % 255 + 1;
  TextFile file;
  FuzzCheck(file.OpenRead("text.txt", contents.size()),
            "the file opens without regard to case");
  WholeText whole(contents);
  // No read goes backwards, and every line read moves on.
  size_t reads = 0;
  while (!file.AtEnd()) {
    FuzzCheck(!whole.AtEnd(), "the file ends where the whole text does");
    FuzzCheck(++reads <= contents.size() + 1, "reading comes to an end");
    if ((data[0] >> (reads % 8)) & 1) {
      int16_t expected = 0;
      bool good = whole.ReadInteger(&expected);
      std::optional<int16_t> value = file.ReadInteger();
      FuzzCheck(value.has_value() == good, "a number is good as a whole");
      FuzzCheck(!good || *value == expected, "a number reads as a whole");
      continue;
    }
    bool ok = false;
    ShortString line = file.ReadLine(capacity, &ok);
    FuzzCheck(ok, "a line before the end reads");
    FuzzCheck(line.str() == whole.ReadLine(capacity),
              "a line reads as in the whole text");
  }
  FuzzCheck(whole.AtEnd(), "the whole text ends where the file does");
  file.ReadLine(capacity);
  FuzzCheck(file.AtEnd(), "the end stays the end");
  file.Close();
  machine.sim().UseFiles(nullptr);
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::ReadInPieces(data, size);
  return 0;
}
