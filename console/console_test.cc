/*
 * Checks the console's window, cursor and scrolling against a simulated platform, by writing
 * through the console and reading back cells, attributes and both cursors. The console's cursor is
 * relative to the window, the platform's counts screen columns and rows. Window, cursor and
 * attribute are globals that outlive a test, so the fixture calls ResetConsoleModules before each
 * test body.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/screen_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { ResetConsoleModules(); }

  // Must stay ahead of host_, which takes its address; both exist before the constructor's body
  // runs.
  SimPlatform sim_;
  ScopedHost host_{&sim_};
};

TEST_F(ConsoleTest, WrapsAndScrollsInsideTheWindowOnly) {
  FillScreenWithPattern();
  std::string before(reinterpret_cast<char*>(sim_.VideoMemory()), kVideoBytes);
  SetTextWindow(5, 4, 10, 6);  // 6 columns, 3 rows
  TextAttribute = 0x1F;
  Write("abcdefghijklmnopqrstuvwxyz");

  // Rows of 6 letters: the r and the x each fill the last row and scroll, so a to l are gone.
  EXPECT_EQ(RowText(4, 5, 10), "mnopqr");
  EXPECT_EQ(RowText(5, 5, 10), "stuvwx");
  EXPECT_EQ(RowText(6, 5, 10), "yz    ");
  for (int col = 5; col <= 10; ++col) EXPECT_EQ(AttrAt(col, 6), 0x1F);
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(CursorRow(), 3);
  // Screen column 5 + 3 - 1 and row 4 + 3 - 1.
  EXPECT_EQ(sim_.cursorCol(), 7);
  EXPECT_EQ(sim_.cursorRow(), 6);

  // Every cell outside the window is as it was.
  const uint8_t* after = sim_.VideoMemory();
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (row >= 4 && row <= 6 && col >= 5 && col <= 10) continue;
      int at = (row - 1) * 160 + (col - 1) * 2;
      ASSERT_EQ(after[at], uint8_t(before[at])) << col << "," << row;
      ASSERT_EQ(after[at + 1], uint8_t(before[at + 1])) << col << "," << row;
    }
  }
}

TEST_F(ConsoleTest, WriteLineScrollsAtTheLastRow) {
  SetTextWindow(1, 1, 4, 2);
  Write("ab");
  WriteLine();
  Write("cd");
  EXPECT_EQ(CursorRow(), 2);
  WriteLine();  // below the window: scrolls
  EXPECT_EQ(RowText(1, 1, 4), "cd  ");
  EXPECT_EQ(RowText(2, 1, 4), "    ");
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(ConsoleTest, ClearWindowBlanksInTheAttributeAndHomesTheCursor) {
  FillScreenWithPattern();
  uint8_t outside = CharAt(2, 3);
  SetTextWindow(3, 3, 5, 4);
  GotoColRow(2, 2);
  TextAttribute = 0x4F;
  ClearWindow();
  EXPECT_EQ(RowText(3, 3, 5), "   ");
  EXPECT_EQ(RowText(4, 3, 5), "   ");
  EXPECT_EQ(AttrAt(5, 4), 0x4F);
  EXPECT_EQ(CharAt(2, 3), outside);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(sim_.cursorCol(), 3);
  EXPECT_EQ(sim_.cursorRow(), 3);
}

TEST_F(ConsoleTest, PositionsOutsideTheWindowAreIgnored) {
  SetTextWindow(10, 10, 19, 14);
  GotoColRow(3, 2);
  // The window is 10 columns by 5 rows, so each pair lies one step past a different edge.
  for (auto [col, row] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 6}}) {
    GotoColRow(col, row);
    EXPECT_EQ(CursorCol(), 3);
    EXPECT_EQ(CursorRow(), 2);
  }
  WriteChar('x');
  EXPECT_EQ(CharAt(12, 11), 'x');
}

TEST_F(ConsoleTest, WindowReachingOffTheScreenIsCutToIt) {
  SetTextWindow(78, 24, 120, 40);
  Write("abcdefg");  // 3 x 2 cells: wraps, scrolls, never leaves the screen
  // The window is cut to 3 columns and 2 rows; the f fills its last cell and scrolls abc away
  // before g is written.
  EXPECT_EQ(RowText(24, 78, 80), "def");
  EXPECT_EQ(RowText(25, 78, 80), "g  ");
  SetTextWindow(5, 5, 4, 4);  // inside out: ignored
  // An accepted window would have moved the cursor to 1,1.
  EXPECT_EQ(CursorCol(), 2);
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(ConsoleTest, ControlCharactersShowAsGlyphs) {
  WriteChar('\x01');
  WriteChar('\n');
  EXPECT_EQ(CharAt(1, 1), 0x01);
  EXPECT_EQ(CharAt(2, 1), '\n');
  EXPECT_EQ(CursorCol(), 3);
}

TEST_F(ConsoleTest, SetTextModeResetsWindowAndScreen) {
  SetTextWindow(10, 10, 20, 20);
  Write("x");
  SetTextMode(2);
  EXPECT_EQ(sim_.textMode(), 2);
  EXPECT_EQ(CharAt(10, 10), ' ');
  // The earlier window of 11 by 11 cells would have ignored this move.
  GotoColRow(80, 25);
  EXPECT_EQ(CursorCol(), 80);
  EXPECT_EQ(CursorRow(), 25);
}

}  // namespace
}  // namespace paxmere
