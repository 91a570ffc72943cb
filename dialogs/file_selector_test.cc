/*
 * Drives the file selector with queued paddle letters on a simulated machine and checks what it
 * lists, shows, highlights and hands back. Type and Look only fill a queue that is worked off
 * inside the later Select call, so a test queues its script first and compares the captured pages
 * afterwards. The tests that call BuildFileList or SortFileList directly look at the list itself,
 * whose entries count from 1, while page cells count from 0.
 */
#include "dialogs/file_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "dialogs/keyed_screen_testutil.h"
#include "files/memory_files.h"

namespace paxmere {
namespace {

constexpr ScreenPoint kPoint{10, 5};
// The first name cell of a selector opened at kPoint.
constexpr int kCellLeft = kPoint.col + 1;
constexpr int kCellTop = kPoint.row + 1;

// Each test fills the machine's directory with files of its own.
class FileSelectorTest : public testing::Test {
 protected:
  void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) files_.Put(name, "W1AW\r\n");
  }
  static std::vector<std::string> Numbered(int count, const char* ext) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.%s", i, ext);
      names.push_back(name);
    }
    return names;
  }

  // The 15 cells of the page as shown, trailing blanks dropped; each cell
  // must end in its separating blank.
  std::vector<std::string> Page(int width = 8) {
    std::vector<std::string> cells;
    // 48 columns give 48 / 9 = 5 cells a row for base names, 15 on the three rows, but 48 / 13 = 3
    // cells a row at width 12, so 9 in all.
    int perRow = 48 / (width + 1);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < perRow; ++k) {
        std::string cell =
            screen.Text(kCellLeft + k * (width + 1), kCellTop + r, width + 1);
        EXPECT_EQ(cell.back(), ' ');
        // For a blank cell find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
      }
    }
    return cells;
  }
  // The cells shown in the EditField attribute, by number from 0.
  std::vector<int> Highlighted() {
    std::vector<int> marked;
    for (int i = 0; i < 15; ++i) {
      // Reads just the first column of each cell, and the sums assume five cells of 9 columns, so
      // this fits pages of base names and not the 12-wide ones.
      if (screen.Attr(kCellLeft + (i % 5) * 9, kCellTop + i / 5) ==
          Colour(ColourRole::EditField)) {
        marked.push_back(i);
      }
    }
    return marked;
  }
  static std::vector<std::string> Names(int from, int to, int blanks) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
      names.push_back((i < 10 ? "F0" : "F") + std::to_string(i));
    }
    names.insert(names.end(), blanks, "");
    return names;
  }

  void Select(const char* ext, ShortString* name, char* exitChar) {
    SelectFile("Select file", "Forward = E, Backward = T, Select = K, Quit = I",
               ext, kPoint, name, exitChar);
  }

  KeyedScreen screen;
  MemoryFiles& files_ = screen.sim.memoryFiles();
};

// The preselected F18 stands in the last cell, 14, of a page that starts at F04. E moves past that
// page to F19, and it scrolls by one row of five: F09 is now cell 0, F19 cell 10, and after F20
// three cells are blank.
TEST_F(FileSelectorTest, PreselectedEighteenthOfTwentyAndOneRowScrolls) {
  MakeFiles(Numbered(20, "QSO"));
  std::vector<std::string> first, second;
  std::vector<int> firstMark, secondMark;
  screen.Look([&] {
    first = Page();
    firstMark = Highlighted();
  });
  screen.Type("E");
  screen.Look([&] {
    second = Page();
    secondMark = Highlighted();
  });
  screen.Type("K");
  ShortString name = "F18";
  char exitChar = 0;
  // Taken before the window opens, so the comparison at the end shows that closing it restores
  // what it covered.
  std::string before = screen.Screen();
  Select("QSO", &name, &exitChar);
  EXPECT_EQ(first, Names(4, 18, 0));
  EXPECT_EQ(firstMark, std::vector<int>{14});
  EXPECT_EQ(second, Names(9, 20, 3));
  EXPECT_EQ(secondMark, std::vector<int>{10});
  EXPECT_EQ(exitChar, 'K');
  EXPECT_EQ(name, "F19");
  EXPECT_EQ(screen.Screen(), before);
}

// Fifteen steps up from F18 reach F03. The page F04 to F18 moves up a row: its end goes back five
// to F13, but its start can go no further than F01, which leaves 13 names and two blank cells.
TEST_F(FileSelectorTest, ScrollingBackToTheTopMayLeaveTheTopPageShort) {
  MakeFiles(Numbered(20, "QSO"));
  std::vector<std::string> top;
  screen.Type(std::string(15, 'T'));
  screen.Look([&] { top = Page(); });
  screen.Type("K");
  ShortString name = "F18";
  char exitChar = 0;
  Select("QSO", &name, &exitChar);
  EXPECT_EQ(top, Names(1, 13, 2));
  EXPECT_EQ(name, "F03");
}

struct BrowseCase {
  const char* keyed;
  const char* current;
  char exitChar;
  const char* chosen;
};

// From F02 three T stop at F01 and four E at F03. EI moves the highlight and then leaves, so the
// name stays F02. AllKeyed makes sure that no case leaves letters in the queue for the next one.
TEST_F(FileSelectorTest, BrowsesWithoutWrapAround) {
  MakeFiles(Numbered(3, "QSO"));
  const BrowseCase cases[] = {
      {"K", "F02", 'K', "F02"},     {"TTTK", "F02", 'K', "F01"},
      {"EEEEK", "F02", 'K', "F03"}, {"EI", "F02", 'I', "F02"},
      {"EK", "NONE", 'K', "F02"},  // an unknown name starts on the first
      {"ARK", "F01", 'K', "F01"},  // no commands
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.keyed);
    screen.Type(c.keyed);
    ShortString name = c.current;
    char exitChar = 0;
    Select("QSO", &name, &exitChar);
    EXPECT_EQ(exitChar, c.exitChar);
    EXPECT_EQ(name, c.chosen);
    EXPECT_TRUE(screen.AllKeyed());
  }
}

// The one file has another extension, so E has nothing to move to and even K ends with 'I'. If the
// look had not run, page would hold no cells at all instead of 15 blank ones.
TEST_F(FileSelectorTest, EmptyListEndsWithIAndShowsNothing) {
  MakeFiles({"CALLS.TXT"});
  std::vector<std::string> page;
  screen.Look([&] { page = Page(); });
  screen.Type("EK");
  ShortString name = "CALLS";
  char exitChar = 0;
  Select("QSO", &name, &exitChar);
  EXPECT_EQ(exitChar, 'I');
  EXPECT_EQ(name, "CALLS");
  EXPECT_EQ(page, std::vector<std::string>(15, ""));
}

TEST_F(FileSelectorTest, LongNamesAreCutToTheirCellsButChosenWhole) {
  MakeFiles({"averyverylongname.qso", "b.qso", "w1.aw.qso"});
  std::vector<std::string> page;
  screen.Look([&] { page = Page(); });
  screen.Type("K");
  ShortString name = "averyverylongname";
  char exitChar = 0;
  Select("QSO", &name, &exitChar);
  std::vector<std::string> expected = {"averyver", "b", "w1.aw"};
  expected.resize(15);
  EXPECT_EQ(page, expected);
  EXPECT_EQ(Highlighted(), std::vector<int>{});  // the window is closed
  EXPECT_EQ(name, "averyverylongname");
}

// Drawn whole, the 17 letters would run over the separating blank into the second cell, which
// starts 9 columns on, and Highlighted would report cell 1 as well.
TEST_F(FileSelectorTest, HighlightOfALongNameStaysInItsCell) {
  MakeFiles({"averyverylongname.qso", "b.qso"});
  std::vector<int> mark;
  std::string row;
  screen.Look([&] {
    mark = Highlighted();
    row = screen.Text(kCellLeft, kCellTop, 18);
  });
  screen.Type("K");
  ShortString name = "averyverylongname";
  char exitChar = 0;
  Select("QSO", &name, &exitChar);
  EXPECT_EQ(mark, std::vector<int>{0});
  EXPECT_EQ(row, "averyver b        ");
}

TEST_F(FileSelectorTest, ListsBaseNamesOrWholeNamesByPattern) {
  MakeFiles({"ONE.QSO", "TWO.QSO", "README.TXT"});
  // A directory whose name matches is listed like a file, which makes the count 3.
  files_.MakeDirectory("DIR.QSO");
  FileList list;
  BuildFileList("*.QSO", &list, "TWO");
  EXPECT_EQ(list.nameWidth, 8);
  ASSERT_EQ(list.count, 3);
  std::vector<std::string> names;
  for (int i = 1; i <= list.count; ++i)
    names.push_back(list.entries[i].name.str());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DIR", "ONE", "TWO"}));
  EXPECT_EQ(list.entries[list.current].name, "TWO");

  FileList all;
  BuildFileList("*.*", &all, "");
  EXPECT_EQ(all.nameWidth, 12);
  EXPECT_EQ(all.count, 4);
  EXPECT_EQ(all.current, 1);
  EXPECT_NE(all.entries[1].name.view().find('.'), std::string_view::npos);
}

TEST_F(FileSelectorTest, ReadsAtMost150Entries) {
  MakeFiles(Numbered(99, "QSO"));
  // The G keeps these names apart from the first 99, so 99 + 60 = 159 entries match. The last 9
  // must be left out, since FileList has room for 150.
  for (const std::string& n : Numbered(60, "qso")) files_.Put("G" + n, "");
  FileList list;
  BuildFileList("*.QSO", &list, "");
  EXPECT_EQ(list.count, 150);
}

TEST_F(FileSelectorTest, NamesWithExtensionTakeCellsTwelveWide) {
  MakeFiles({"ONE.QSO", "TWO.QSO"});
  std::vector<std::string> cells;
  screen.Look([&] {
    for (int k = 0; k < 3; ++k) {
      cells.push_back(screen.Text(kCellLeft + k * 13, kCellTop, 13));
    }
  });
  screen.Type("EK");
  ShortString name;
  char exitChar = 0;
  Select("*", &name, &exitChar);
  EXPECT_EQ(cells, (std::vector<std::string>{"ONE.QSO      ", "TWO.QSO      ",
                                             "             "}));
  EXPECT_EQ(name, "TWO.QSO");
}

struct SortCase {
  std::vector<std::string> names;
  int current;
  std::vector<std::string> sorted;
  int sortedCurrent;
};

// In the case with the byte 0x82, Z is 0x5A and a is 0x61, so 0x82 comes last as 130; compared as
// a signed char it would be -126 and come first.
TEST(SortFileListTest, SortsNamesAndTheHighlightFollows) {
  const SortCase cases[] = {
      {{"B", "A", "C"}, 3, {"A", "B", "C"}, 3},
      {{"B", "A", "C"}, 1, {"A", "B", "C"}, 2},
      {{"AB", "A"}, 1, {"A", "AB"}, 2},  // a prefix sorts first
      {{"\x82T", "ZZ", "a"}, 1, {"ZZ", "a", "\x82T"}, 3},  // bytes unsigned
      {{"X"}, 1, {"X"}, 1},
  };
  for (const SortCase& c : cases) {
    FileList list;
    list.count = static_cast<int16_t>(c.names.size());
    for (int i = 1; i <= list.count; ++i)
      list.entries[i].name = ShortString(c.names[i - 1]);
    list.current = static_cast<int16_t>(c.current);
    SortFileList(&list);
    std::vector<std::string> sorted;
    for (int i = 1; i <= list.count; ++i)
      sorted.push_back(list.entries[i].name.str());
    EXPECT_EQ(sorted, c.sorted);
    EXPECT_EQ(list.current, c.sortedCurrent);
  }
}

// The fixed seed gives the same names in each run. 150 draws from 1000 numbers are almost sure to
// repeat some, so equal neighbours are accepted and the highlight is checked by its name, not its
// position.
TEST(SortFileListTest, FullListOfShuffledNames) {
  std::mt19937 rng(7);
  for (int current : {1, 75, 150}) {
    FileList list;
    list.count = 150;
    for (int i = 1; i <= 150; ++i) {
      list.entries[i].name = ShortString("N" + std::to_string(rng() % 1000));
    }
    list.current = static_cast<int16_t>(current);
    ShortString chosen = list.entries[current].name;
    SortFileList(&list);
    for (int i = 2; i <= 150; ++i) {
      EXPECT_LE(list.entries[i - 1].name.view(), list.entries[i].name.view());
    }
    EXPECT_EQ(list.entries[list.current].name, chosen);
  }
}

}  // namespace
}  // namespace paxmere
