/*
 * Checks how attribute bytes become curses styles and how colour pairs are numbered on demand. The
 * style tests compare results with tables of expected values. The pair tests hand ColourPairs a
 * recording function instead of a curses one, so its definitions land in the shared list below,
 * which each of them clears before its first request.
 */
#include "platform/linux/cell_style.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/linux/colour_pairs.h"

namespace paxmere {
namespace {

TEST(CellStyleTest, PaletteColoursBecomeCursesColours) {
  // DOS: black, blue, green, cyan, red, magenta, brown, light grey, then
  // the bright ones. Curses swaps red and blue.
  const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The swap exchanges bits 0 and 2 and leaves the brightness bit alone: 1 (001) becomes 4 (100),
  // and 9 becomes 12.
  for (int dos = 0; dos < 16; ++dos) {
    EXPECT_EQ(CursesColour(dos), curses[dos]) << dos;
  }
}

TEST(CellStyleTest, AttributesOnEachKindOfTerminal) {
  // Fields a case leaves out keep CellStyle's defaults, and the comparison covers every field, so
  // {} also demands -1 for both colours. For 0xC7 at eight colours, background 12 is curses 9,
  // which loses its 8 and gives 1.
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellStyle style;
  } cases[] = {
      // Sixteen colours: everything as it is, bright backgrounds included.
      {0x1F, ColourDepth::kSixteen, {.foreground = 15, .background = 4}},
      {0x1E, ColourDepth::kSixteen, {.foreground = 11, .background = 4}},
      {0x3F, ColourDepth::kSixteen, {.foreground = 15, .background = 6}},
      {0x01, ColourDepth::kSixteen, {.foreground = 4, .background = 0}},
      {0xC0, ColourDepth::kSixteen, {.foreground = 0, .background = 9}},
      // Eight: a bright foreground is bold, a bright background dims.
      {0x7F,
       ColourDepth::kEight,
       {.foreground = 7, .background = 7, .bold = true}},
      {0x4F,
       ColourDepth::kEight,
       {.foreground = 7, .background = 1, .bold = true}},
      {0xC7, ColourDepth::kEight, {.foreground = 7, .background = 1}},
      {0x08,
       ColourDepth::kEight,
       {.foreground = 0, .background = 0, .bold = true}},
      // Monochrome, as the monochrome adapter shows them.
      {0x07, ColourDepth::kMonochrome, {}},
      {0x70, ColourDepth::kMonochrome, {.reverse = true}},
      {0x7F, ColourDepth::kMonochrome, {.bold = true, .reverse = true}},
      {0x0F, ColourDepth::kMonochrome, {.bold = true}},
      {0x01, ColourDepth::kMonochrome, {.underline = true}},
      {0x1F, ColourDepth::kMonochrome, {.bold = true}},
      {0x00, ColourDepth::kMonochrome, {.hidden = true}},
      {0x88, ColourDepth::kMonochrome, {.hidden = true}},
      // NO_COLOR: the colour scheme's roles stay apart, without underlines.
      {0x01, ColourDepth::kNoColour, {}},
      {0x1E, ColourDepth::kNoColour, {.bold = true}},
      {0x7F, ColourDepth::kNoColour, {.bold = true, .reverse = true}},
      {0x70, ColourDepth::kNoColour, {.reverse = true}},
      {0x4F, ColourDepth::kNoColour, {.bold = true}},
      {0x11, ColourDepth::kNoColour, {.hidden = true}},
  };
  for (const Case& c : cases) {
    CellStyle style = StyleForAttribute(c.attribute, c.depth);
    EXPECT_EQ(style, c.style)
        << "attribute " << int{c.attribute} << " depth "
        << static_cast<int>(c.depth) << ": got " << style.foreground << "/"
        << style.background << " bold " << style.bold << " reverse "
        << style.reverse << " underline " << style.underline;
  }
}

// At namespace scope because DefinePair is a plain function pointer, which can carry no state of
// its own.
std::vector<std::tuple<int, int, int>> defined;

void RecordPair(int pair, int foreground, int background) {
  defined.emplace_back(pair, foreground, background);
}

TEST(ColourPairsTest, DefinedOnFirstUseOnceEach) {
  defined.clear();
  ColourPairs pairs(64, RecordPair);
  EXPECT_EQ(pairs.PairFor(15, 4), 1);
  EXPECT_EQ(pairs.PairFor(11, 4), 2);
  EXPECT_EQ(pairs.PairFor(15, 4), 1);
  EXPECT_EQ(defined,
            (std::vector<std::tuple<int, int, int>>{{1, 15, 4}, {2, 11, 4}}));
}

TEST(ColourPairsTest, TerminalDefaultWhenPairsRunOutOrColourIsBad) {
  defined.clear();
  ColourPairs pairs(3, RecordPair);  // pairs 1 and 2 only
  EXPECT_EQ(pairs.PairFor(1, 0), 1);
  EXPECT_EQ(pairs.PairFor(2, 0), 2);
  // The next number is now 3, which is not below the 3 available, so the default pair comes back;
  // the earlier pairs stay valid.
  EXPECT_EQ(pairs.PairFor(3, 0), 0);
  EXPECT_EQ(pairs.PairFor(1, 0), 1);
  // Bad colours are turned away before the table is indexed and use up no number.
  EXPECT_EQ(pairs.PairFor(-1, 0), 0);
  EXPECT_EQ(pairs.PairFor(0, 16), 0);
  EXPECT_EQ(defined.size(), 2u);
  // Every combination of sixteen colours fits in 256 pairs.
  ColourPairs all(257, RecordPair);
  // 257 counts pair 0 too: the 16 * 16 combinations take pairs 1 to 256.
  for (int f = 0; f < 16; ++f) {
    for (int b = 0; b < 16; ++b) EXPECT_NE(all.PairFor(f, b), 0);
  }
}

}  // namespace
}  // namespace paxmere
