#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_store.h"
#include "files/memory_files.h"
#include "platform/platform.h"
#include "platform/sim/failing_files_testutil.h"
#include "platform/sim/sim_platform.h"
#include "runtime/runtime_testutil.h"

namespace paxmere {
namespace {

// A bound that lets every file of these tests be read.
constexpr size_t kAnySize = SIZE_MAX;

class TextFileTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the modules are reset with the simulated host
  // already in place.
  TextFileTest() { ResetRuntimeModules(); }

  void Put(const std::string& name, const std::string& contents) {
    files_.Put(name, contents);
  }
  std::string Get(const std::string& name) const { return files_.Get(name); }
  bool Has(const std::string& name) const { return files_.Has(name); }
  // AtEnd is asked before each ReadLine, so an empty file gives no lines at all, and a line end at
  // the very end of the file adds no empty last line.
  static std::vector<std::string> ReadAll(TextFile* file) {
    std::vector<std::string> lines;
    while (!file->AtEnd()) lines.push_back(file->ReadLine().str());
    return lines;
  }

  // The order matters: host_ takes the address of sim_ and files_ refers into it, so sim_ must be
  // built first and destroyed last.
  SimPlatform sim_;
  ScopedHost host_{&sim_};
  MemoryFiles& files_ = sim_.memoryFiles();
};

TEST_F(TextFileTest, ReadsLinesEndedEitherWay) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* contents;
    Lines lines;
  };
  // In the third case CR LF ends "one" as a single line end, the LF after it makes an empty line,
  // and "two" counts although nothing ends it.
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\n\ntwo", {"one", "", "two"}},
      {"one\r\ntwo\r\n\x1A", {"one", "two"}},  // DOS end-of-file mark
      {"", {}},
  };
  for (const Case& c : cases) {
    Put("t.txt", c.contents);
    TextFile file;
    EXPECT_TRUE(file.OpenRead("t.txt", kAnySize));
    EXPECT_EQ(ReadAll(&file), c.lines) << c.contents;
    EXPECT_TRUE(file.Close());
  }
}

// With a limit of 3, "abc" is returned and "defgh" is dropped together with its line end. The next
// read therefore starts at "next" and not in the middle of the long line.
TEST_F(TextFileTest, LongLineIsCutAndItsRestSkipped) {
  Put("t.txt", "abcdefgh\r\nnext\r\n");
  TextFile file;
  file.OpenRead("t.txt", kAnySize);
  EXPECT_EQ(file.ReadLine(3), "abc");
  EXPECT_EQ(file.ReadLine(), "next");
  EXPECT_TRUE(file.AtEnd());
}

TEST_F(TextFileTest, ReadInteger) {
  struct Case {
    const char* contents;
    std::optional<int16_t> value;
  };
  // Blanks and empty lines before a number are skipped, and what follows the number stays unread.
  // Both ends of the int16_t range are read and the values one beyond them are refused; the
  // twenty-digit case would overflow even 64 bits if it were simply summed up. A token that is not
  // a number as a whole, such as "12a", gives nothing, not 12.
  const Case cases[] = {
      {"42\r\n", 42},
      {"  \r\n\r\n\t -17 rest\r\n", -17},
      {"+8", 8},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"12a", std::nullopt},
      {"-", std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
      {" \r\n \r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    Put("n.txt", c.contents);
    TextFile file;
    file.OpenRead("n.txt", kAnySize);
    EXPECT_EQ(file.ReadInteger(), c.value) << c.contents;
    file.Close();
  }
}

TEST_F(TextFileTest, ABadNumberIsPassedOverWhole) {
  Put("s.cfg", "12\r\nbad one\r\n34\r\n");
  TextFile file;
  file.OpenRead("s.cfg", kAnySize);
  EXPECT_EQ(file.ReadInteger(), 12);
  // Reading 12 left its line end unread, so this call takes just the empty rest of that line.
  file.ReadLine();
  // The bad token "bad" is consumed though it gives no value. Were it left in place, a caller
  // reading number after number would meet it again without end.
  EXPECT_EQ(file.ReadInteger(), std::nullopt);
  EXPECT_EQ(file.ReadLine(), " one");
  EXPECT_EQ(file.ReadInteger(), 34);
}

// The existing file keeps its own spelling: reading, creating and replacing under other spellings
// all reach "train.cfg", and no second file appears beside it.
TEST_F(TextFileTest, NamesResolveWithoutRegardToCase) {
  Put("train.cfg", "old\r\n");
  TextFile file;
  EXPECT_TRUE(file.OpenRead("TRAIN.CFG", kAnySize));
  EXPECT_EQ(file.ReadLine(), "old");
  file.Close();

  EXPECT_TRUE(file.Create("TRAIN.CFG"));
  file.WriteText("new");
  file.EndLine();
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get("train.cfg"), "new\r\n");

  file.CreateReplacing("Train.Cfg");
  file.WriteText("newer");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get("train.cfg"), "newer");
  // Has goes by the exact spelling, so these two checks would catch a file made under the name as
  // it was passed in.
  EXPECT_FALSE(Has("TRAIN.CFG"));
  EXPECT_FALSE(Has("Train.Cfg"));
}

TEST_F(TextFileTest, WritesValuesInTheirShortestForm) {
  TextFile file;
  file.Create("out.txt");
  file.WriteText("n=");
  file.WriteInteger(-3);
  file.WriteChar(' ');
  // The width is a minimum filled with blanks in front: 0.5 in width 6 becomes "  0.50", while
  // 12345.678 in width 4 is rounded to "12345.68" and runs over the width uncut.
  file.WriteReal(3.14159, 4, 2);
  file.WriteChar('|');
  file.WriteReal(2, 4, 2);
  file.WriteChar('|');
  file.WriteReal(0.5, 6, 2);
  file.WriteChar('|');
  file.WriteReal(12345.678, 4, 2);
  file.EndLine();
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get("out.txt"), "n=-3 3.14|2.00|  0.50|12345.68\r\n");
}

TEST_F(TextFileTest, FailedSaveLeavesTheOldFileWhole) {
  Put("train.cfg", "old\r\n");
  FailingFiles failing(&sim_);
  failing.FailWrites(true);
  TextFile file;
  // CreateReplacing and the write after it give no sign of the failure; it shows when Close saves
  // the text. The reason can still be read from error() after that.
  file.CreateReplacing("TRAIN.CFG");
  file.WriteText("new");
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.error(), "No space left on device");
  EXPECT_EQ(Get("train.cfg"), "old\r\n");

  // Create reports at once; what follows on the failed file does nothing.
  EXPECT_FALSE(file.Create("1.LOG"));
  file.WriteText("x");
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(Has("1.LOG"));
}

TEST_F(TextFileTest, OperationsOnAFileThatIsNotOpenAreHarmless) {
  TextFile file;
  EXPECT_FALSE(file.OpenRead("missing.txt", kAnySize));
  EXPECT_EQ(file.error(), "No such file or directory");
  // Preset to the opposite of what is expected, so that the false below must have come from
  // ReadLine.
  bool ok = true;
  EXPECT_EQ(file.ReadLine(255, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(file.ReadInteger(), std::nullopt);
  EXPECT_TRUE(file.AtEnd());
  file.WriteText("x");
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(Has("missing.txt"));

  Put("in.txt", "data\r\n");
  file.OpenRead("in.txt", kAnySize);
  file.WriteText("x");  // not open for writing
  // The refused write does not count against the file: Close still succeeds, and the contents are
  // unchanged.
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Get("in.txt"), "data\r\n");
}

// A file made up as it is read, so that it can be far larger than memory:
// a first line, a line of longLine times fill, a last line, then filler
// lines up to size bytes. Its reads fail once failAt bytes have been handed
// out.
class MadeUpFile : public FileStore {
 public:
  MadeUpFile(uint64_t size, uint64_t longLine, uint64_t failAt = UINT64_MAX,
             char fill = 'x')
      : size_(size), longLine_(longLine), failAt_(failAt), fill_(fill) {}

  // The name is ignored, and each reader shares the one position in handedOut. A second open would
  // go on where the first stopped, so a test opens a MadeUpFile once.
  std::unique_ptr<FileReader> OpenFile(const std::string&, size_t,
                                       std::string*) override {
    return std::make_unique<Reader>(this);
  }
  bool WriteFile(const std::string&, const std::string&, bool,
                 std::string*) override {
    return false;
  }
  bool AppendLine(const std::string&, const std::string&, size_t,
                  std::string*) override {
    return false;
  }
  // Listed in capitals, so that a test opening "big.txt" also goes through the lookup that ignores
  // case.
  std::vector<DirEntry> ListDirectory() override { return {{"BIG.TXT"}}; }
  void RemoveLeftovers(const std::string&) override {}

  // Kept in the file and not in the reader, so that a test can look at them while TextFile holds
  // the reader.
  uint64_t handedOut = 0;
  size_t largestAsked = 0;

 private:
  struct Reader : FileReader {
    explicit Reader(MadeUpFile* file) : file(file) {}
    long Read(char* buffer, size_t size, std::string* error) override {
      return file->Read(buffer, size, error);
    }
    // Not owned: the MadeUpFile must outlive the readers it gave out.
    MadeUpFile* file;
  };

  long Read(char* buffer, size_t size, std::string* error) {
    largestAsked = std::max(largestAsked, size);
    // Bytes before failAt_ are delivered first and the failure comes with the next call. With
    // failAt_ 12, a large first read returns 12 bytes and the second returns -1.
    if (handedOut >= failAt_) {
      *error = "Input/output error";
      return -1;
    }
    // handedOut never passes the smaller of size_ and failAt_, so the subtraction cannot wrap. At
    // size_ it gives 0, the end of the file.
    size_t n = static_cast<size_t>(
        std::min<uint64_t>(size, std::min(size_, failAt_) - handedOut));
    for (size_t i = 0; i < n; ++i) buffer[i] = At(handedOut + i);
    handedOut += n;
    return static_cast<long>(n);
  }

  // Works out the byte at offset i by taking off the length of each part in turn. With longLine_
  // 6, offsets 0 to 6 are "first" and its line end, 7 to 12 are fill, and 13 starts the line end
  // that closes the long line. A failure at 12 thus leaves five fill characters, one at 10 leaves
  // three.
  char At(uint64_t i) const {
    static constexpr std::string_view kFirst = "first\r\n",
                                      kLast = "\r\nlast\r\n",
                                      kFiller = "filler\r\n";
    if (i < kFirst.size()) return kFirst[i];
    i -= kFirst.size();
    if (i < longLine_) return fill_;
    i -= longLine_;
    if (i < kLast.size()) return kLast[i];
    return kFiller[(i - kLast.size()) % kFiller.size()];
  }

  uint64_t size_, longLine_, failAt_;
  char fill_;
};

// What a file costs is a buffer and the line, not the file: the first
// lines of a file of a gigabyte read without the rest of it, and a line of
// megabytes is passed over without ever being held.
TEST_F(TextFileTest, ReadsAFileALineAtATime) {
  constexpr size_t kBuffer = 64 << 10;  // the most a read may ask for
  constexpr uint64_t kLongLine = 16 << 20;
  MadeUpFile big(uint64_t{1} << 30, kLongLine);
  sim_.UseFiles(&big);
  TextFile file;
  file.OpenRead("big.txt", kAnySize);
  EXPECT_EQ(file.ReadLine(), "first");
  EXPECT_LE(big.handedOut, kBuffer);
  // The default limit of 255 characters applies, and the rest of the 16 megabytes is skipped.
  EXPECT_EQ(file.ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_EQ(file.ReadLine(), "filler");
  // The text up to the end of "filler" is the long line and 23 bytes more, so reading ahead by at
  // most one buffer stays within this bound.
  EXPECT_LE(big.handedOut, kLongLine + kBuffer);
  EXPECT_LE(big.largestAsked, kBuffer);
  file.Close();
  // sim_ outlives the local big, so it must not be left pointing to it.
  sim_.UseFiles(nullptr);
}

// A read that fails ends the file where it failed, and the line that met
// it says so, keeping what came before.
TEST_F(TextFileTest, AFailedReadEndsTheFile) {
  MadeUpFile failing(1000, 6, 12);  // "first", "xxxxx", then the failure
  sim_.UseFiles(&failing);
  TextFile file;
  file.OpenRead("BIG.TXT", kAnySize);
  bool ok = false;
  // The 12 bytes before the failure hold this line complete with its line end, so it is still
  // reported as good.
  EXPECT_EQ(file.ReadLine(255, &ok), "first");
  EXPECT_TRUE(ok);
  EXPECT_EQ(file.ReadLine(255, &ok), "xxxxx");
  EXPECT_FALSE(ok);
  EXPECT_EQ(file.error(), "Input/output error");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(file.ReadInteger(), std::nullopt);
  file.Close();
  sim_.UseFiles(nullptr);
}

// A number whose digits a failed read cuts short is none, not a smaller one.
TEST_F(TextFileTest, AFailedReadCutsNoNumberShort) {
  MadeUpFile failing(1000, 6, 10, '7');  // "first", "777", then the failure
  sim_.UseFiles(&failing);
  TextFile file;
  file.OpenRead("BIG.TXT", kAnySize);
  // Takes "first", so that the number starts at the first 7 of the long line.
  file.ReadLine();
  EXPECT_EQ(file.ReadInteger(), std::nullopt);
  file.Close();
  sim_.UseFiles(nullptr);
}

TEST_F(TextFileTest, AFileBeyondItsBoundCannotBeOpened) {
  Put("t.txt", "1234\r\n");
  TextFile file;
  // The bound is inclusive: the four digits and CR LF are 6 bytes, which a bound of 6 admits and 5
  // refuses.
  EXPECT_TRUE(file.OpenRead("t.txt", 6));
  EXPECT_EQ(file.ReadInteger(), 1234);
  // The file is still open from the read above; the refused open leaves it at its end, with
  // nothing of the earlier contents to read.
  EXPECT_FALSE(file.OpenRead("t.txt", 5));
  EXPECT_EQ(file.error(), "File too large");
  EXPECT_TRUE(file.AtEnd());
}

TEST_F(TextFileTest, DirectorySearchMatchesWithoutRegardToCase) {
  for (const char* name : {"calls.qso", "B.QSO", "notes.txt", ".hid.qso"}) {
    Put(name, "x");
  }
  files_.MakeDirectory("sub.qso");
  struct Case {
    const char* pattern;
    int attributes;
    std::vector<std::string> names;
  };
  // Attributes 63 lets in hidden entries and directories; 0 leaves just the ordinary files. A
  // leading dot makes a name hidden. Names come in byte order, so the dot sorts before "B" and
  // capitals before small letters.
  const Case cases[] = {
      {"*.QSO", 63, {".hid.qso", "B.QSO", "calls.qso", "sub.qso"}},
      {"*.QSO", 0, {"B.QSO", "calls.qso"}},
      {"C?LLS.*", 0, {"calls.qso"}},
      {"*.*", 0, {"B.QSO", "calls.qso", "notes.txt"}},
      {"*.TXT", 63, {"notes.txt"}},
      {"*.LOG", 63, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    FoundEntry entry;
    for (int status = FindFirstEntry(c.pattern, c.attributes, &entry);
         status == 0; status = FindNextEntry(&entry)) {
      names.push_back(entry.name);
    }
    EXPECT_EQ(names, c.names) << c.pattern << " " << c.attributes;
    // Asking again after the end must go on failing, also when the pattern matched nothing.
    EXPECT_NE(FindNextEntry(&entry), 0);
  }
}

}  // namespace
}  // namespace paxmere
