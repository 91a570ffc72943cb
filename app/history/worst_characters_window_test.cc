#include "app/history/worst_characters_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/keyed_screen_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// The window at its usual place: the table from column 30, row 6 on.
constexpr int kCol = 30;
constexpr int kRow = 6;

TEST(WorstCharactersWindowTest, ShowsTheFirstTenUntilAnythingIsKeyed) {
  KeyedScreen screen;
  std::vector<MissedCharacter> worst;
  for (int i = 0; i < 12; ++i) {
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
  EXPECT_EQ(screen.Screen(), under);
}

TEST(WorstCharactersWindowTest, NoneToShowLeavesTheHeadingAlone) {
  KeyedScreen screen;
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
