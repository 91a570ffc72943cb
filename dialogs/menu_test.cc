#include "dialogs/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "dialogs/keyed_screen_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

class MenuTest : public testing::Test {
 protected:
  void Build(std::string_view items, std::string_view title = "") {
    menu.window.frameKind = frameDouble;
    menu.window.title = title;
    menu.itemList = items;
    BuildMenu(&menu, 10, 4);
  }

  // The interior columns of a menu row, as characters and as attributes.
  std::string RowText(int i) {
    // The top frame line is row 0 here, so i counts from 1 like the item index; width - 2 leaves
    // out both frame columns.
    const Window& w = menu.window;
    return screen.Text(w.left + 1, w.top + i, w.width - 2);
  }
  bool RowAllIn(int i, ColourRole role) {
    const Window& w = menu.window;
    for (int col = w.left + 1; col < w.right; ++col) {
      if (screen.Attr(col, w.top + i) != Colour(role)) return false;
    }
    return true;
  }

  KeyedScreen screen;
  Menu menu;
};

TEST_F(MenuTest, BuildsItemsKeysAndLayout) {
  Build("1 Speed/2 Pitch/a Back/");
  EXPECT_EQ(menu.count, 3);
  EXPECT_EQ(std::string(menu.keys + 1, 3), "12A");
  // "Select item" is wider than every item.
  EXPECT_EQ(menu.itemWidth, 11);
  EXPECT_EQ(menu.items[1], "1 Speed    ");
  const Window& w = menu.window;
  // Item width 11 plus 4 for a frame column and a blank on either side; the height is 3 items plus
  // two frame lines, a blank row and the prompt row.
  EXPECT_EQ(w.width, 15);
  EXPECT_EQ(w.height, 7);
  EXPECT_EQ(RowText(1), " 1 Speed     ");
  EXPECT_EQ(RowText(3), " A Back      ");  // the key in upper case
  EXPECT_EQ(RowText(4), std::string(13, ' '));
  EXPECT_EQ(RowText(5), " Select item ");
  EXPECT_EQ(screen.Attr(w.left + 2, w.top + 1), Colour(ColourRole::MenuKey));
  EXPECT_EQ(screen.Attr(w.left + 3, w.top + 1), Colour(ColourRole::MenuText));
  EXPECT_EQ(screen.Attr(w.left + 1, w.top + 1), Colour(ColourRole::MenuText));
  EXPECT_EQ(screen.Attr(w.left, w.top), Colour(ColourRole::MenuFrame));
  EXPECT_EQ(menu.current, 1);
  EXPECT_EQ(menu.previous, 1);
}

TEST_F(MenuTest, TwentySecondItemOverwritesTheTwentieth) {
  std::string items;
  // Two items too many tell overwriting from ignoring: if only the first extra item were taken,
  // slot 20 would read "Item 21".
  for (int i = 1; i <= 22; ++i) items += "Item " + std::to_string(i) + "/";
  Build(items);
  EXPECT_EQ(menu.count, 20);
  EXPECT_EQ(menu.items[19], "Item 19    ");
  EXPECT_EQ(menu.items[20], "Item 22    ");
  EXPECT_EQ(menu.window.height, 24);
}

// Nine settings items with their values: longer than a ShortString, and
// the last one still whole.
TEST_F(MenuTest, ListLongerThanAShortStringKeepsEveryItem) {
  std::string items;
  for (char key = '1'; key <= '9'; ++key) {
    items += ValueItem(key, "Setting", "Value", 35).str();
  }
  ASSERT_GT(items.size(), 255u);
  Build(items);
  EXPECT_EQ(menu.count, 9);
  EXPECT_EQ(menu.keys[9], '9');
  EXPECT_EQ(RowText(9), " 9 Setting" + std::string(21, ' ') + "Value ");
}

TEST_F(MenuTest, LongItemIsCutToForty) {
  Build("1 " + std::string(50, 'x') + "/2 B/");
  // The key and its blank count towards the 40, so 38 of the 50 x remain.
  EXPECT_EQ(menu.items[1].size(), 40);
  EXPECT_EQ(menu.itemWidth, 40);
  EXPECT_EQ(menu.window.width, 44);
}

TEST_F(MenuTest, LongTitleWidensTheMenuAndItsBar) {
  Build("1 A/2 B/", "A rather long menu title");
  EXPECT_EQ(menu.window.width, 28);
  EXPECT_EQ(menu.itemWidth, 24);
  EXPECT_EQ(menu.items[2].size(), 24);
  screen.Type("K");
  RunMenu(&menu);
  // This covers all 26 interior columns, so the bar must run on past the short text "1 A" to the
  // frame.
  EXPECT_TRUE(RowAllIn(1, ColourRole::MenuBar));
}

TEST_F(MenuTest, ListWithoutFinalSlashEndsWithItsLastItem) {
  Build("1 A/2 B");
  EXPECT_EQ(menu.count, 2);
  EXPECT_EQ(menu.keys[2], '2');
}

struct RunCase {
  const char* items;
  const char* keyed;
  char result;
  int current;
};

TEST_F(MenuTest, RunsOnKeyedLetters) {
  const char* const kThree = "1 Speed/2 Pitch/3 Back/";
  // The result is the item's key and current its index, which differ once keys stop matching
  // positions: with the keys 1, A and E, keyed E moves to item 2 instead of choosing item 3, and K
  // then returns 'A'.
  const RunCase cases[] = {
      {kThree, "EEK", '3', 3},
      {kThree, "EEEEEK", '3', 3},  // no wrap-around at the bottom
      {kThree, "TK", '1', 1},      // nor at the top
      {kThree, "ETETEK", '2', 2},
      {kThree, "3", '3', 3},   // a digit chooses at once
      {kThree, "9K", '1', 1},  // a digit no item has
      {kThree, "EI", 'I', 2},
      {kThree, "AR<EK", '2', 2},  // letters that are no command, and the erase
      {"1 One/0 Zero/", "0K", '1', 1},    // zero never chooses at once
      {"1 A/2 B/2 C/3 D/", "2", '2', 3},  // the last item with the digit wins
      // A letter beyond the digits chooses its item at once; the four
      // that move and choose never do.
      {"1 A/A Tenth/E Eleventh/", "A", 'A', 2},
      {"1 A/A Tenth/E Eleventh/", "EK", 'A', 2},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " " << c.keyed);
    // BuildMenu sets current and previous back to 1, so no case inherits the highlight of the one
    // before.
    Build(c.items);
    screen.Type(c.keyed);
    EXPECT_EQ(RunMenu(&menu), c.result);
    EXPECT_EQ(menu.current, c.current);
    EXPECT_EQ(menu.previous, c.current);
    // A choice made too early, by the 9 of "9K" for instance, would leave letters unkeyed.
    EXPECT_TRUE(screen.AllKeyed());
    CloseMenu(&menu);
  }
}

TEST_F(MenuTest, OnlyTheFirstCharacterOfAProsignCounts) {
  Build("1 A/2 B/");
  screen.KeyText("UR");
  screen.Type("EK");
  EXPECT_EQ(RunMenu(&menu), '2');
}

TEST_F(MenuTest, HighlightIsDrawnWhollyInTheBarAndMovesOn) {
  Build("1 Speed/2 Pitch/3 Back/");
  uint8_t before = TextAttribute;
  screen.Type("EK");
  RunMenu(&menu);
  EXPECT_TRUE(RowAllIn(2, ColourRole::MenuBar));
  const Window& w = menu.window;
  // Item 1 was highlighted first, so moving off it must bring back the key's own colour as well as
  // the text's.
  EXPECT_EQ(screen.Attr(w.left + 2, w.top + 1), Colour(ColourRole::MenuKey));
  EXPECT_EQ(screen.Attr(w.left + 3, w.top + 1), Colour(ColourRole::MenuText));
  EXPECT_EQ(RowText(2), " 2 Pitch     ");
  EXPECT_EQ(TextAttribute, before);
}

TEST_F(MenuTest, PresetHighlightAndRunningAgainContinue) {
  Build("1 A/2 B/3 C/");
  // Both are set so that previous names the item the bar starts on. T goes from 3 to 2, and the
  // second run continues from 2 without a rebuild.
  menu.current = menu.previous = 3;
  screen.Type("TK");
  EXPECT_EQ(RunMenu(&menu), '2');
  screen.Type("TK");
  EXPECT_EQ(RunMenu(&menu), '1');
  EXPECT_TRUE(RowAllIn(1, ColourRole::MenuBar));
  const Window& w = menu.window;
  EXPECT_EQ(screen.Attr(w.left + 3, w.top + 2), Colour(ColourRole::MenuText));
  EXPECT_EQ(screen.Attr(w.left + 3, w.top + 3), Colour(ColourRole::MenuText));
}

TEST_F(MenuTest, CloseRestoresTheScreenOnce) {
  std::string before = screen.Screen();
  Build("1 A/2 B/");
  EXPECT_NE(screen.Screen(), before);
  CloseMenu(&menu);
  EXPECT_EQ(screen.Screen(), before);
  EXPECT_FALSE(menu.window.isOpen);
  // The window is already closed, so this call must change nothing.
  CloseMenu(&menu);
  EXPECT_EQ(screen.Screen(), before);
}

TEST(AnchorPointTest, PlacesPointsByKind) {
  Window win;
  win.left = 7;
  win.top = 7;
  win.width = 41;
  win.height = 10;
  // Quarters are cut to whole cells before they are tripled: height 10 gives 2, so the lower row
  // is 7 + 3 * 2 = 13, where 3 * 10 / 4 would give 14. Width 41 gives 10, hence columns 17 and 37.
  struct Case {
    AnchorKind kind;
    int col, row;
  } cases[] = {
      {AnchorKind::TopLeft, 17, 9},
      {AnchorKind::TopRight, 37, 9},
      {AnchorKind::BottomRight, 37, 13},
      {AnchorKind::BottomLeft, 17, 13},
      {AnchorKind::Centre, 27, 12},
      {static_cast<AnchorKind>(0), 3, 4},  // unchanged
      {static_cast<AnchorKind>(6), 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // None of the five kinds yields 3, 4 for this window, so a point still holding it was not
    // written.
    ScreenPoint p{3, 4};
    AnchorPoint(c.kind, win, &p);
    EXPECT_EQ(p.col, c.col);
    EXPECT_EQ(p.row, c.row);
  }
}

TEST_F(MenuTest, PutKeyCharLeavesTheCursorOnItsCell) {
  TextAttribute = 0x4E;
  PutKeyChar('Q', 20, 5);
  EXPECT_EQ(screen.Char(20, 5), 'Q');
  EXPECT_EQ(screen.Attr(20, 5), 0x4E);
  // An ordinary write would have moved the cursor on to column 21.
  EXPECT_EQ(CursorCol(), 20);
  EXPECT_EQ(CursorRow(), 5);
}

}  // namespace
}  // namespace paxmere
