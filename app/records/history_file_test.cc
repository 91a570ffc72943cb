#include "app/records/history_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/file_bounds.h"
#include "app/settings/sim_machine_testutil.h"
#include "platform/sim/failing_files_testutil.h"

namespace paxmere {
namespace {

class HistoryFileTest : public testing::Test {
 protected:
  static HistoryEntry Entry(HistoryKind kind, int minute,
                            std::vector<HistoryField> fields) {
    HistoryEntry entry;
    entry.when = {2026, 3, 7, 9, minute};
    entry.kind = kind;
    entry.fields = std::move(fields);
    return entry;
  }
  std::string File() { return machine_.files().Get(kHistoryFileName); }

  SimMachine machine_;
};

TEST_F(HistoryFileTest, AppendsOneLineARun) {
  HistoryEntry keying =
      Entry(HistoryKind::Keying, 5, {{"speed", "120"}, {"ratio", "3.00"}});
  HistoryEntry drill = Entry(HistoryKind::Drill, 45, {});
  drill.when = {1999, 12, 31, 23, 59};
  ASSERT_TRUE(AppendHistory(keying));
  ASSERT_TRUE(AppendHistory(drill));
  EXPECT_EQ(File(),
            "2026-03-07 09:05\tKEYING\tspeed=120\tratio=3.00\r\n"
            "1999-12-31 23:59\tDRILL\r\n");
  EXPECT_EQ(ReadHistory(), (std::vector<HistoryEntry>{keying, drill}));
}

// A file edited by hand: found without regard to case, and its last line
// ended before the new one follows.
TEST_F(HistoryFileTest, AppendsToTheFileAsFound) {
  machine_.files().Put("paxmere.hst", "2026-01-02 03:04\tREADING");
  ASSERT_TRUE(AppendHistory(Entry(HistoryKind::Reading, 6, {{"cpm", "50"}})));
  EXPECT_EQ(machine_.files().Get("paxmere.hst"),
            "2026-01-02 03:04\tREADING\r\n"
            "2026-03-07 09:06\tREADING\tcpm=50\r\n");
  EXPECT_FALSE(machine_.files().Has(kHistoryFileName));
}

// What a later version may write: kinds and fields this one does not
// know, between lines it does. Lines that are not entries are skipped
// too, and a field without "=" is no field.
TEST_F(HistoryFileTest, ReaderSkipsWhatItDoesNotKnow) {
  machine_.files().Put(
      kHistoryFileName,
      "2026-03-07 09:05\tKEYING\tcpm=96\tfuture=x y\tratio=3.00\r\n"
      "2026-03-07 09:06\tCHART\tcpm=1\r\n"
      "2026-03-07 09:07\tDRILL\tcalls=12\tnoequals\t=3\tseed=7\n"
      "\r\n"
      "2026-13-07 09:08\tKEYING\r\n"
      "2026-03-07 9:08\tKEYING\r\n"
      "2026-03-07 09:60\tKEYING\r\n"
      "just text\r\n"
      "2026-03-07 09:09\tKEYING\r\n"
      "2026-03-07 09:10 KEYING\r\n");
  std::vector<HistoryEntry> entries = ReadHistory();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, HistoryKind::Keying);
  EXPECT_EQ(entries[0].Number("cpm"), 96);
  EXPECT_EQ(entries[0].Number("ratio"), 3.0);
  EXPECT_EQ(entries[0].Number("speed"), std::nullopt);
  EXPECT_EQ(entries[0].Number("future"), std::nullopt);  // not a number
  EXPECT_EQ(entries[1].kind, HistoryKind::Drill);
  EXPECT_EQ(entries[1].fields,
            (std::vector<HistoryField>{{"calls", "12"}, {"seed", "7"}}));
  EXPECT_EQ(entries[2].when, (LocalTime{2026, 3, 7, 9, 9}));
  EXPECT_TRUE(entries[2].fields.empty());
}

// The history holds its figures in plain decimals, and only those read as
// numbers: whatever else strtod would take is no figure.
TEST_F(HistoryFileTest, NumbersArePlainDecimals) {
  const struct {
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"16", 16},      {"3.00", 3},     {"-2.5", -2.5},  {"+7", 7},
      {".5", 0.5},     {"5.", 5},       {"0x1p4", {}},   {"0x10", {}},
      {"1e3", {}},     {"1E3", {}},     {"inf", {}},     {"nan", {}},
      {"infinity", {}}, {" 5", {}},     {"5 ", {}},      {"", {}},
      {"-", {}},       {".", {}},       {"1.2.3", {}},   {"--1", {}},
      {"12a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HistoryEntry entry = Entry(HistoryKind::Drill, 1, {{"rate", c.text}});
    EXPECT_EQ(entry.Number("rate"), c.number);
  }
}

// Lines end at CR LF, LF or CR alike, as in the other text files, and in
// one file they may be mixed.
TEST_F(HistoryFileTest, AnyLineEndEndsALine) {
  const char* one = "2026-03-07 09:05\tKEYING\tcpm=96";
  const char* two = "2026-03-07 09:06\tDRILL\tcalls=3";
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (const char* first : ends) {
    for (const char* second : ends) {
      SCOPED_TRACE(testing::PrintToString(std::string(first) + second));
      std::vector<HistoryEntry> entries = ParseHistory(
          std::string(one) + first + "\r\n" + first + two + second);
      ASSERT_EQ(entries.size(), 2u);
      EXPECT_EQ(entries[0].Number("cpm"), 96);
      EXPECT_EQ(entries[1].Number("calls"), 3);
    }
  }
}

TEST_F(HistoryFileTest, NoFileNoEntries) { EXPECT_TRUE(ReadHistory().empty()); }

// A failed write leaves the history as it was, and so does a history
// that is there but cannot be read (a directory of that name), rather
// than being replaced by a file of the one new line.
TEST_F(HistoryFileTest, FailureChangesNothing) {
  std::string old = "2026-01-02 03:04\tKEYING\r\n";
  machine_.files().Put(kHistoryFileName, old);
  {
    FailingFiles failing(&machine_.sim());
    failing.FailWrites(true);
    std::string reason;
    EXPECT_FALSE(AppendHistory(Entry(HistoryKind::Keying, 1, {}), &reason));
    EXPECT_EQ(reason, "No space left on device");
  }
  EXPECT_EQ(File(), old);

  MemoryFiles& files = machine_.files();
  files = MemoryFiles();
  files.MakeDirectory(kHistoryFileName);
  std::string reason;
  EXPECT_FALSE(AppendHistory(Entry(HistoryKind::Keying, 1, {}), &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(files.Has(kHistoryFileName));
}

// What a crash can leave at the end of the file: part of a line, without
// its end. The next run's line starts a line of its own, and the part
// that is left does not read as an entry.
TEST_F(HistoryFileTest, ALineCutShortIsEndedAndSkipped) {
  HistoryEntry whole = Entry(HistoryKind::Keying, 5, {{"cpm", "96"}});
  const std::string cuts[] = {
      "2026-03-07 09:0",
      "2026-03-07 09:06\tKEY",
      // What a lost write's blocks hold after a power cut.
      std::string(3, '\0'),
  };
  for (const std::string& cut : cuts) {
    SCOPED_TRACE(cut);
    std::string old = HistoryLine(whole) + "\r\n" + cut;
    machine_.files().Put(kHistoryFileName, old);
    HistoryEntry next = Entry(HistoryKind::Drill, 7, {{"calls", "3"}});
    ASSERT_TRUE(AppendHistory(next));
    EXPECT_EQ(File(), old + "\r\n" + HistoryLine(next) + "\r\n");
    std::vector<HistoryEntry> entries = ReadHistory();
    EXPECT_EQ(entries, (std::vector<HistoryEntry>{whole, next}));
  }
}

// A history beyond what is read of it is neither read nor added to, and
// both say why; no history at all is no reason.
TEST_F(HistoryFileTest, AHistoryTooLargeToReadSaysSo) {
  std::string reason = "stale";
  EXPECT_TRUE(ReadHistory(&reason).empty());
  EXPECT_EQ(reason, "");

  std::string line = "2026-01-02 03:04\tKEYING\r\n";
  std::string full;
  while (full.size() + line.size() <= kMaxHistoryBytes) full += line;
  full.append(kMaxHistoryBytes - full.size(), '\n');
  machine_.files().Put(kHistoryFileName, full);
  EXPECT_EQ(ReadHistory(&reason).size(), full.size() / line.size());
  EXPECT_EQ(reason, "");
  EXPECT_FALSE(AppendHistory(Entry(HistoryKind::Keying, 1, {}), &reason));
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(File(), full);

  machine_.files().Put(kHistoryFileName, full + "\n");
  EXPECT_TRUE(ReadHistory(&reason).empty());
  EXPECT_EQ(reason, "File too large");
}

}  // namespace
}  // namespace paxmere
