/*
 * Runs the painter and the redraw pacer without a real terminal, checking which cells reach the
 * sink, where they land and how often output is flushed. The fixture holds a video buffer, a sink
 * that records into an array and counts calls, and a painter joined to that sink. A typical test
 * edits the buffer, perhaps resizes the sink, paints, then compares the returned count with the
 * sink's cells and counters. The painter remembers what it drew last, so the order of paints
 * within a test matters. The pacer tests pass in their own times and never wait.
 */
#include "platform/linux/screen_painter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace paxmere {
namespace {

// A terminal in memory: what each cell shows and what was asked of it.
class MemorySink : public CellSink {
 public:
  struct Cell {
    char32_t glyph = 0;
    uint8_t attribute = 0;
  };

  void Size(int* width, int* height) override {
    *width = width_;
    *height = height_;
  }
  void PutCell(int column, int row, char32_t glyph,
               uint8_t attribute) override {
    cells[row][column] = {glyph, attribute};
    ++puts;
  }
  void PlaceCursor(int column, int row, CursorLook look) override {
    cursorCol = column;
    cursorRow = row;
    cursorLook = look;
  }
  void AskToEnlarge(int, int) override { ++asks; }
  // Leaves glyph 0 rather than a space, so a test can tell a wiped cell from one the painter drew
  // as blank.
  void Clear() override {
    for (auto& row : cells) {
      for (Cell& cell : row) cell = Cell();
    }
    ++clears;
  }
  void Flush() override { ++flushes; }

  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  // Sizes given to Resize must stay within these limits, because PutCell indexes the array
  // directly.
  static constexpr int kMaxRows = 60;
  static constexpr int kMaxColumns = 200;
  Cell cells[kMaxRows][kMaxColumns];
  int puts = 0;
  int clears = 0;
  int flushes = 0;
  int asks = 0;
  int cursorCol = -1;
  int cursorRow = -1;
  CursorLook cursorLook = CursorLook::kHidden;

 private:
  int width_ = 80;
  int height_ = 25;
};

class ScreenPainterTest : public ::testing::Test {
 protected:
  ScreenPainterTest() {
    for (int i = 0; i < kVideoBytes; i += 2) {
      video[i] = ' ';
      video[i + 1] = 0x07;
    }
  }

  void Put(int col, int row, uint8_t ch, uint8_t attr) {
    // Each row takes 160 bytes, two per cell: column 80, row 25 gives 24 * 160 + 79 * 2 = 3998,
    // the last character byte.
    int at = (row - 1) * 160 + (col - 1) * 2;
    video[at] = ch;
    video[at + 1] = attr;
  }
  int Paint(int col = 1, int row = 1, uint16_t shape = 0x0E0E) {
    return painter.Paint(video, col, row, shape);
  }

  uint8_t video[kVideoBytes];
  MemorySink sink;
  ScreenPainter painter{&sink};
};

TEST_F(ScreenPainterTest, FirstPaintDrawsEveryCellAsItsGlyph) {
  Put(1, 1, 0xC9, 0x0F);
  Put(2, 1, 0x01, 0x1F);
  Put(80, 25, 0xB0, 0x01);
  Put(3, 1, 0x00, 0x07);
  EXPECT_EQ(Paint(), kScreenColumns * kScreenRows);
  EXPECT_EQ(sink.cells[0][0].glyph, U'╔');
  EXPECT_EQ(sink.cells[0][0].attribute, 0x0F);
  EXPECT_EQ(sink.cells[0][1].glyph, U'☺');
  EXPECT_EQ(sink.cells[0][2].glyph, U' ');
  EXPECT_EQ(sink.cells[24][79].glyph, U'░');
  EXPECT_EQ(sink.cells[24][79].attribute, 0x01);
  EXPECT_EQ(sink.flushes, 1);
}

TEST_F(ScreenPainterTest, OnlyChangedCellsAreDrawnAgain) {
  Paint();
  sink.puts = 0;
  EXPECT_EQ(Paint(), 0);
  // The count is still the 1 from the first paint: with no cell drawn and the cursor unmoved,
  // Paint returns before it flushes.
  EXPECT_EQ(sink.flushes, 1) << "nothing changed, nothing sent";

  Put(80, 25, 'X', 0x07);  // the character
  Put(40, 12, ' ', 0x70);  // only the attribute
  EXPECT_EQ(Paint(), 2);
  EXPECT_EQ(sink.puts, 2);
  EXPECT_EQ(sink.cells[24][79].glyph, U'X');
  EXPECT_EQ(sink.cells[11][39].attribute, 0x70);
  EXPECT_EQ(sink.flushes, 2);
}

TEST_F(ScreenPainterTest, CursorFollowsPositionAndShape) {
  Paint(5, 7, 0x0607);
  EXPECT_EQ(sink.cursorCol, 4);
  EXPECT_EQ(sink.cursorRow, 6);
  EXPECT_EQ(sink.cursorLook, CursorLook::kNormal);
  // A cursor change alone is sent, without drawing cells.
  sink.puts = 0;
  Paint(5, 7, 0x0E0E);
  EXPECT_EQ(sink.cursorLook, CursorLook::kHidden);
  EXPECT_EQ(sink.flushes, 2);
  Paint(81, 0, 0x0E0E);  // kept on the screen
  EXPECT_EQ(sink.cursorCol, 79);
  EXPECT_EQ(sink.cursorRow, 0);
  EXPECT_EQ(sink.puts, 0);
}

TEST(CursorLookTest, BiosShapes) {
  struct Case {
    uint16_t shape;
    CursorLook look;
  } cases[] = {
      {0x0607, CursorLook::kNormal}, {0x0C0D, CursorLook::kNormal},
      {0x0E0E, CursorLook::kHidden}, {0x2607, CursorLook::kHidden},
      {0x2000, CursorLook::kHidden}, {0x0007, CursorLook::kBlock},
      {0x000D, CursorLook::kBlock},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorLookFor(c.shape), c.look) << std::hex << c.shape;
  }
}

TEST_F(ScreenPainterTest, SmallTerminalIsAskedToGrowThenRedrawnWhole) {
  Paint();
  // One column too few is enough to refuse the screen, even with rows to spare.
  sink.Resize(79, 30);
  sink.puts = 0;
  Put(1, 1, 'A', 0x07);
  EXPECT_EQ(Paint(), 0);
  EXPECT_EQ(Paint(), 0);
  EXPECT_EQ(sink.asks, 1) << "asked once while it stays small";
  sink.Resize(80, 24);
  Paint();
  EXPECT_EQ(sink.asks, 2) << "asked again to show the new size";
  sink.Resize(100, 40);
  EXPECT_EQ(Paint(), kScreenColumns * kScreenRows);
  // The origin is (100 - 80) / 2 = 10 columns and (40 - 25) / 2 = 7 rows.
  EXPECT_EQ(sink.cells[7][10].glyph, U'A');
  sink.Resize(80, 24);
  Paint();
  EXPECT_EQ(sink.asks, 3);
  // Back at the same size: the request is cleared away, not left around
  // the screen.
  sink.cells[0][0] = {U'P', 0x07};
  // The origin comes out at 10, 7 as before, so the wipe happens only because the request reset
  // the stored column to -1.
  sink.Resize(100, 40);
  Paint();
  EXPECT_EQ(sink.cells[0][0].glyph, 0u);
  EXPECT_EQ(sink.cells[7][10].glyph, U'A');
}

TEST_F(ScreenPainterTest, CentredInALargerTerminal) {
  Put(1, 1, 'A', 0x07);
  Put(80, 25, 'Z', 0x07);
  Paint();
  EXPECT_EQ(sink.clears, 0) << "an 80 x 25 terminal is drawn as it is";

  sink.Resize(101, 30);  // the odd column goes right, the odd row down
  EXPECT_EQ(Paint(5, 7, 0x0607), kScreenColumns * kScreenRows);
  EXPECT_EQ(sink.clears, 1);
  EXPECT_EQ(sink.cells[2][10].glyph, U'A');
  EXPECT_EQ(sink.cells[26][89].glyph, U'Z');
  // Column 10 + 5 - 1 = 14 and row 2 + 7 - 1 = 8: the cursor shifts with the centred screen.
  EXPECT_EQ(sink.cursorCol, 14);
  EXPECT_EQ(sink.cursorRow, 8);

  sink.puts = 0;
  Put(2, 1, 'B', 0x07);
  EXPECT_EQ(Paint(5, 7, 0x0607), 1) << "still only the changed cells";
  EXPECT_EQ(sink.cells[2][11].glyph, U'B');

  sink.Resize(80, 25);
  Paint();
  EXPECT_EQ(sink.clears, 2);
  EXPECT_EQ(sink.cells[0][0].glyph, U'A');
  EXPECT_EQ(sink.cells[2][10].glyph, U' ') << "redrawn in its new place";
}

TEST_F(ScreenPainterTest, InvalidateRedrawsEverything) {
  Paint();
  painter.Invalidate();
  EXPECT_EQ(Paint(), kScreenColumns * kScreenRows);
}

TEST(FramePacerTest, AtMostSixtyRedrawsASecond) {
  FramePacer pacer;
  int redraws = 0;
  // Asked once per tick (3414 us) for a second.
  for (int64_t t = 1000000; t < 2000000; t += 3414) {
    if (pacer.Due(t)) ++redraws;
  }
  // Four ticks make 13656 us, short of the 16667 us interval, and five make 17070, so every fifth
  // tick redraws: 59 times in the 293 ticks.
  EXPECT_LE(redraws, 60);
  EXPECT_GE(redraws, 50);
  FramePacer fresh;
  // Time 0 equals the pacer's initial last time, so only the started flag lets this one through.
  EXPECT_TRUE(fresh.Due(0)) << "the first redraw is never held back";
  EXPECT_FALSE(fresh.Due(16000));
  EXPECT_TRUE(fresh.Due(16667));
}

}  // namespace
}  // namespace paxmere
