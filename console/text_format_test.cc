/*
 * Checks number, time and padding texts as plain values, with no host needed, and the attribute
 * writer on a simulated screen. The cases concentrate on the edges: rounding ties, negative zero,
 * texts already too long and widths beyond the capacity.
 */
#include "console/text_format.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

TEST(TextFormatTest, Numbers) {
  struct Case {
    long n;
    const char* text;
  };
  for (Case c : {Case{-5, "-5"}, Case{0, "0"}, Case{32767, "32767"},
                 Case{-32768, "-32768"}}) {
    EXPECT_EQ(IntToText(c.n), c.text);
  }
  for (Case c : {Case{59, "0:59"}, Case{60, "1:00"}, Case{125, "2:05"},
                 Case{600, "10:00"}, Case{0, "0:00"}}) {
    EXPECT_EQ(SecondsToText(c.n), c.text);
  }
  struct Real {
    double value;
    int decimals;
    const char* text;
  };
  // 49.5 and -1.25 are exact in binary, so they are true ties and go to the even digit, giving 50
  // and -1.2. -0.04 is first printed as "-0.0" and then loses its sign.
  for (Real c :
       {Real{3.0, 2, "3.00"}, Real{2.996, 2, "3.00"}, Real{49.5, 0, "50"},
        Real{-0.04, 1, "0.0"}, Real{-1.25, 1, "-1.2"}, Real{7, 0, "7"}}) {
    EXPECT_EQ(RealToText(c.value, c.decimals), c.text) << c.value;
  }
}

TEST(TextFormatTest, Centre) {
  struct Case {
    const char* text;
    int width;
    const char* centred;
  };
  const Case cases[] = {
      {"abc", 6, " abc  "}, {"abc", 3, "abc"}, {"abc", 2, "abc"},
      {"ab", 7, "   ab  "}, {"", 3, "   "},    {"abcd", 5, " abcd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Centre(c.text, c.width).str(), c.centred) << c.text << c.width;
  }
  // A width beyond what a text can hold stops at its capacity.
  EXPECT_EQ(Centre("x", 400).size(), 255);
}

TEST(TextFormatTest, PadRight) {
  struct Case {
    const char* line;
    int width;
    const char* tail;
    std::string padded;
  };
  const Case cases[] = {
      {"Speed: ", 35, "18", "Speed: " + std::string(26, ' ') + "18"},
      {"abc", 3, "xy", "abcxy"},
      {"abc", 0, "", "abc"},
  };
  // "Speed: " and "18" take 9 of the 35 columns, which leaves 26 blanks.
  for (const Case& c : cases) {
    ShortString line = c.line;
    PadRight(&line, c.width, c.tail);
    EXPECT_EQ(line, c.padded);
  }
  ShortString line = "a";
  // The blanks alone fill the line to 255, so the tail finds no room.
  PadRight(&line, 1000, "tail");
  EXPECT_EQ(line.size(), 255);
}

class TextWriterTest : public ::testing::Test {
 protected:
  TextWriterTest() { ResetConsoleModules(); }

  SimPlatform sim_;
  ScopedHost host_{&sim_};
};

TEST_F(TextWriterTest, WriteInAttributeRestoresTheAttribute) {
  // Differs from the attribute passed below, so a missing restore would show.
  TextAttribute = 0x1F;
  GotoColRow(3, 2);
  WriteInAttribute("ok", 0x4F);
  EXPECT_EQ(RowText(2, 3, 4), "ok");
  EXPECT_EQ(AttrAt(4, 2), 0x4F);
  EXPECT_EQ(TextAttribute, 0x1F);
}

}  // namespace
}  // namespace paxmere
