/*
 * Runs the window of worst characters on a simulated screen and compares the text found there. A
 * test registers a look at the screen and types a key ahead, and only then calls
 * ShowWorstCharacters(), which would otherwise wait for a key. The window is closed by the time
 * the call returns, so its rows have to be gathered by the look and checked afterwards.
 */
#include "app/history/worst_characters_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/keyed_screen_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// The window at its usual place: the table from column 30, row 6 on.
constexpr int kCol = 30;
// The heading's row; the characters follow from kRow + 1, the blank row is kRow + 11 and the
// footer kRow + 12.
constexpr int kRow = 6;

TEST(WorstCharactersWindowTest, ShowsTheFirstTenUntilAnythingIsKeyed) {
  KeyedScreen screen;
  std::vector<MissedCharacter> worst;
  for (int i = 0; i < 12; ++i) {
    // Wrong counts fall from 10 for A to 1 for J; K and L come after the tenth and must not show.
    worst.push_back({static_cast<char>('A' + i), {10, 10 - i}});
  }
  std::string under = screen.Screen();
  std::vector<std::string> rows;
  std::string frame;
  screen.Look([&] {
    for (int row = kRow; row < kRow + 13; ++row) {
      rows.push_back(screen.Text(kCol, row, 22));
    }
    frame = screen.Text(27, 5, 28);
  });
  screen.Type("E");
  ShowWorstCharacters(worst);
  EXPECT_NE(frame.find(" Worst characters "), std::string::npos) << frame;
  EXPECT_EQ(rows[0], " Char In calls   Wrong");
  EXPECT_EQ(rows[1], "  A         10      10");
  EXPECT_EQ(rows[10], "  J         10       1");
  EXPECT_EQ(rows[11], std::string(22, ' ')) << "no more than ten";
  EXPECT_NE(rows[12].find("Key anything"), std::string::npos) << rows[12];
  // Closing the window has to bring back exactly what it covered.
  EXPECT_EQ(screen.Screen(), under);
}

// Counts too large for their columns (a history made up by hand) keep
// within them: a blank between the columns, the frame untouched.
TEST(WorstCharactersWindowTest, HugeCountsStayInTheirColumns) {
  KeyedScreen screen;
  // The calls have room for 10 digits and the wrong ones for 7. A just fits both, B is one digit
  // too long in each and gets nines and a "+", and D shows that each count is cut on its own.
  const std::vector<MissedCharacter> worst = {
      {'A', {9999999999, 9999999}},
      {'B', {10000000000, 10000000}},
      {'C', {INT64_MAX, INT64_MAX}},
      {'D', {5, 123456789}},
  };
  const char* shown[] = {
      "  A 9999999999 9999999",
      "  B 999999999+ 999999+",
      "  C 999999999+ 999999+",
      "  D          5 999999+",
  };
  std::vector<std::string> rows;
  screen.Look([&] {
    for (int row = kRow + 1; row <= kRow + 4; ++row) {
      rows.push_back(screen.Text(27, row, 28));
    }
  });
  screen.Type("E");
  ShowWorstCharacters(worst);
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(shown[i]);
    // The text starts at the frame in column 27: one column of frame and two blanks, then 22 of
    // table, two blanks and the frame again.
    EXPECT_EQ(rows[i].substr(3, 22), shown[i]);
    EXPECT_EQ(rows[i].substr(25), "  \xBA");
    EXPECT_EQ(rows[i][0], '\xBA');
  }
}

TEST(WorstCharactersWindowTest, NoneToShowLeavesTheHeadingAlone) {
  KeyedScreen screen;
  // The heading comes from the catalogue, so it must fit the table's 22 columns in this language
  // as well.
  SelectLanguage(2);
  std::string heading, first;
  screen.Look([&] {
    heading = screen.Text(kCol, kRow, 22);
    first = screen.Text(kCol, kRow + 1, 22);
  });
  screen.Type("E");
  ShowWorstCharacters({});
  SelectLanguage(0);
  EXPECT_EQ(heading, " Zeichen  Rufe  Falsch");
  EXPECT_EQ(first, std::string(22, ' '));
}

}  // namespace
}  // namespace paxmere
