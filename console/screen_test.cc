/*
 * Exercises windows, colours, cursor shapes and direct writers against a simulated machine, then
 * reads the result back from its screen memory. The restore tests compare snapshots of the whole
 * memory, so one wrong character or attribute byte is enough to fail them. The drawing state lives
 * in globals that outlast a test, which is why the fixture resets the console modules before each
 * one.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_testutil.h"
#include "platform/sim/guarded_machine_testutil.h"

namespace paxmere {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the host that ResetConsoleModules needs is
  // already in place.
  ScreenTest() { ResetConsoleModules(); }

  std::string Screen() {
    // The explicit length keeps zero bytes from ending the snapshot early.
    return std::string(reinterpret_cast<char*>(sim_.VideoMemory()),
                       kVideoBytes);
  }

  static Window MakeWindow(int left, int top, int width, int height,
                           std::string_view title = "",
                           std::string_view footer = "") {
    Window win;
    win.left = left;
    win.top = top;
    win.width = width;
    win.height = height;
    win.frameKind = frameDouble;
    // Frame and interior get different attributes so that a missed switch between them shows.
    win.frameAttribute = 0x0F;
    win.interiorAttribute = 0x1F;
    win.title = title;
    win.footer = footer;
    return win;
  }

  // Declared before host_, which takes its address, and so also destroyed after it.
  GuardedMachine sim_;
  ScopedHost host_{&sim_};
};

TEST_F(ScreenTest, TitlePaddingWideningAndGeometry) {
  struct Case {
    int width;
    const char* title;
    int openedWidth;
    std::string topLine;
  };
  const std::string h(1, '\xCD');
  auto run = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += h;
    return s;
  };
  const Case cases[] = {
      // Free space 9: the extra column lies left of the title.
      {20, "Main menu", 20, "\xC9" + run(4) + " Main menu " + run(3) + "\xBB"},
      // Even free space: equal on both sides.
      {12, "Ab", 12, "\xC9" + run(3) + " Ab " + run(3) + "\xBB"},
      // Too narrow for the title: widened to its length + 4.
      {5, "Settings", 12, "\xC9 Settings \xBB"},
      {0, "", 2, "\xC9\xBB"},
      {6, "", 6, "\xC9" + run(4) + "\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Window win = MakeWindow(10, 3, c.width, 5, c.title);
    OpenWindow(&win);
    EXPECT_EQ(win.width, c.openedWidth);
    EXPECT_EQ(win.right, 10 + c.openedWidth - 1);
    EXPECT_EQ(win.bottom, 7);
    EXPECT_EQ(win.innerLeft, 11);
    EXPECT_EQ(win.innerTop, 4);
    // The saved size follows the widened width: the "Settings" window asks for 5 columns but saves
    // 5 rows of 12 cells, 120 bytes.
    EXPECT_EQ(win.savedSize, 5 * c.openedWidth * 2);
    EXPECT_EQ(RowText(3, 10, win.right), c.topLine);
    CloseWindow(&win);
  }
}

TEST_F(ScreenTest, FramesInteriorAndAttributes) {
  Window win = MakeWindow(2, 2, 5, 4);
  win.frameKind = frameSingle;
  // A value that no role uses, so the later check shows that OpenWindow leaves the WindowText role
  // behind instead of restoring what it found.
  TextAttribute = 0x42;
  OpenWindow(&win);
  EXPECT_EQ(RowText(2, 2, 6), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(RowText(3, 2, 6), "\xB3   \xB3");
  EXPECT_EQ(RowText(4, 2, 6), "\xB3   \xB3");
  EXPECT_EQ(RowText(5, 2, 6), "\xC0\xC4\xC4\xC4\xD9");
  EXPECT_EQ(AttrAt(2, 3), 0x0F);
  EXPECT_EQ(AttrAt(3, 3), 0x1F);
  // Column 6 is the right frame line, drawn after the interior, so this proves the switch back to
  // the frame attribute.
  EXPECT_EQ(AttrAt(6, 4), 0x0F);
  EXPECT_EQ(TextAttribute, Colour(ColourRole::WindowText));
  EXPECT_TRUE(win.isOpen);

  // Three by three is the smallest window with an interior cell; it keeps the double frame from
  // MakeWindow.
  Window twin = MakeWindow(20, 2, 3, 3);
  OpenWindow(&twin);
  EXPECT_EQ(RowText(2, 20, 22), "\xC9\xCD\xBB");
  EXPECT_EQ(RowText(3, 20, 22), "\xBA \xBA");
  EXPECT_EQ(RowText(4, 20, 22), "\xC8\xCD\xBC");
}

TEST_F(ScreenTest, FooterIsCentredOnTheLastInteriorRow) {
  struct Case {
    const char* footer;
    const char* shown;
  };
  // Interior 7 columns wide: a blank goes behind an odd length, in front
  // of an even one.
  const Case cases[] = {
      {"abc", "  abc  "},
      {"ab", "   ab  "},
      {"abcdefg", "abcdefg"},
      {"abcdefghi", "abcdefghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footer);
    Window win = MakeWindow(30, 10, 9, 5, "", c.footer);
    OpenWindow(&win);
    EXPECT_EQ(win.footer, c.shown);
    std::string shown = c.shown;
    // The window spans rows 10 to 14, so its last interior row is 13, and the interior starts at
    // column 31.
    EXPECT_EQ(RowText(13, 31, 30 + shown.size()), shown);
    EXPECT_EQ(AttrAt(31, 13), Colour(ColourRole::StatusBar));
    CloseWindow(&win);
  }
}

TEST_F(ScreenTest, WriteCentredLineAdvancesTheLineCounter) {
  Window box;
  // The box is never opened, since WriteCentredLine reads only its left column.
  box.left = 20;
  int line = 11;
  WriteCentredLine(box, &line, "Paxmere 1.4b");
  WriteCentredLine(box, &line, "ab");
  EXPECT_EQ(line, 13);
  // Twelve characters in 38 columns leave 26 blanks, 13 on each side, from column 21 to column 58.
  EXPECT_EQ(RowText(11, 21, 58),
            std::string(13, ' ') + "Paxmere 1.4b" + std::string(13, ' '));
  EXPECT_EQ(RowText(12, 21, 58),
            std::string(18, ' ') + "ab" + std::string(18, ' '));
}

TEST_F(ScreenTest, OverlappingWindowsClosedInReverseRestoreEveryByte) {
  FillScreenWithPattern();
  const std::string before = Screen();
  Window first = MakeWindow(5, 3, 30, 10, "First", "Select item");
  // Shares columns 20 to 34 of rows 8 to 12 with the first window, so what it saves there is
  // partly the first window's own cells.
  Window second = MakeWindow(20, 8, 40, 12, "Second");
  OpenWindow(&first);
  const std::string withFirst = Screen();
  OpenWindow(&second);
  CloseWindow(&second);
  EXPECT_EQ(Screen(), withFirst);
  EXPECT_FALSE(second.isOpen);
  EXPECT_TRUE(second.savedCells.empty());
  CloseWindow(&first);
  EXPECT_EQ(Screen(), before);

  // A second close puts nothing back.
  WriteAt(6, 4, "changed", 0x07);
  // The text lies in columns 6 to 12 of row 4, inside the area the first window covered, so a
  // second restore would overwrite it.
  const std::string changed = Screen();
  CloseWindow(&first);
  EXPECT_EQ(Screen(), changed);
}

TEST_F(ScreenTest, ColourSchemes) {
  struct Case {
    ColourRole role;
    uint8_t colour;
    uint8_t blackAndWhite;
  };
  const Case cases[] = {
      {ColourRole::Backdrop, MakeAttribute(1, 0), 0x07},
      {ColourRole::WindowText, MakeAttribute(15, 1), 0x07},
      {ColourRole::WindowFrame, MakeAttribute(15, 0), 0x07},
      {ColourRole::StatusBar, MakeAttribute(15, 3), 0x70},
      {ColourRole::MenuFrame, MakeAttribute(15, 0), 0x07},
      {ColourRole::MenuText, MakeAttribute(14, 1), 0x07},
      {ColourRole::MenuKey, MakeAttribute(15, 1), 0x07},
      {ColourRole::MenuBar, MakeAttribute(15, 7), 0x70},
      {ColourRole::EditField, MakeAttribute(15, 7), 0x70},
      {ColourRole::MessageText, MakeAttribute(15, 4), MakeAttribute(7, 0)},
      {ColourRole::MarkedLine, MakeAttribute(15, 4), MakeAttribute(0, 7)},
  };
  EXPECT_EQ(MakeAttribute(14, 1), 0x1E);
  for (const Case& c : cases) {
    SetColourScheme(true);
    EXPECT_EQ(Colour(c.role), c.colour) << static_cast<int>(c.role);
    // The black-and-white table is still loaded when the test ends; the fixture's reset keeps it
    // from reaching the next test.
    SetColourScheme(false);
    EXPECT_EQ(Colour(c.role), c.blackAndWhite) << static_cast<int>(c.role);
  }
}

TEST_F(ScreenTest, InitVideoFollowsTheStartMode) {
  struct Case {
    int startMode;
    bool mono;
    int textMode;
  };
  // Mode 7 comes first, so the second case also shows that monoDisplay is set back to false.
  for (Case c : {Case{7, true, 2}, Case{3, false, 3}}) {
    sim_.SetStartMode(c.startMode);
    InitVideo();
    EXPECT_EQ(monoDisplay, c.mono);
    EXPECT_EQ(sim_.textMode(), c.textMode);
  }
}

TEST_F(ScreenTest, CursorShapes) {
  struct Case {
    bool visible;
    bool mono;
    uint16_t shape;
  };
  for (Case c : {Case{true, false, 0x0607}, Case{true, true, 0x0C0D},
                 Case{false, false, 0x0E0E}, Case{false, true, 0x0E0E}}) {
    monoDisplay = c.mono;
    SetCursor(c.visible);
    EXPECT_EQ(sim_.cursorShape(), c.shape) << c.visible << c.mono;
  }
  monoDisplay = false;
}

TEST_F(ScreenTest, WriteAtGoesStraightIntoMemoryAndRunsOnPastColumn80) {
  // Puts the cursor and TextAttribute at known values that differ from the write below, so that
  // using either would show.
  GotoColRow(5, 5);
  TextAttribute = 0x07;
  WriteAt(80, 1, "ab", 0x4F);
  EXPECT_EQ(CharAt(80, 1), 'a');
  EXPECT_EQ(CharAt(1, 2), 'b');
  EXPECT_EQ(AttrAt(1, 2), 0x4F);
  EXPECT_EQ(CursorCol(), 5);
  const std::string before = Screen();
  WriteAt(3, 3, "", 0x4F);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ScreenTest, BackdropShadesRowsAndShowsTheStatusLine) {
  std::string status;
  // Ten characters more than the row holds, to show that the excess is dropped.
  for (int i = 0; i < 90; ++i) status += char('A' + i % 26);
  DrawBackdrop(ShortString(status));
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(CharAt(col, row), 0xB0);
      ASSERT_EQ(AttrAt(col, row), Colour(ColourRole::Backdrop));
    }
  }
  EXPECT_EQ(RowText(25), status.substr(0, 80));
  EXPECT_EQ(AttrAt(80, 25), Colour(ColourRole::StatusBar));

  // The shorter text must blank out what the longer one left on the row.
  DrawBackdrop("short");
  EXPECT_EQ(RowText(25, 1, 7), "short  ");
}

TEST_F(ScreenTest, NothingIsWrittenOutsideTheScreen) {
  // The b takes the last cell, at offset 3998; c and d would land at 4000 and 4002, beyond the
  // screen.
  WriteAt(79, 25, "abcd", 0x07);
  WriteAt(0, 1, "xy", 0x07);  // the first cell lies before the screen
  WriteAt(1, -3, "zzz", 0x07);
  WriteAt(200, 200, "zzz", 0x07);
  EXPECT_EQ(RowText(25, 79, 80), "ab");
  EXPECT_EQ(CharAt(1, 1), 'y');
  EXPECT_TRUE(sim_.GuardsIntact());

  // Windows hanging over the bottom-right corner, or ending in the screen's
  // last cell (where a console write would scroll the screen): drawn where
  // they can be, and closing brings back the screen as it was.
  for (Window win : {MakeWindow(70, 20, 30, 12, "A long title for a window"),
                     MakeWindow(71, 21, 10, 5)}) {
    FillScreenWithPattern();
    const std::string before = Screen();
    OpenWindow(&win);
    EXPECT_TRUE(sim_.GuardsIntact());
    EXPECT_EQ(CharAt(win.left, win.top), 0xC9);
    if (win.right == 80) {
      EXPECT_EQ(CharAt(80, 25), 0xBC);
    }
    CloseWindow(&win);
    EXPECT_EQ(Screen(), before);
    EXPECT_TRUE(sim_.GuardsIntact());
  }
}

}  // namespace
}  // namespace paxmere
