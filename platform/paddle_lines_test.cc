/*
 * Checks the parser and the status mapping with tables of cases, each reported by its input when
 * it fails. The first test also prints two choices back as text. The second compares whole status
 * bytes, so a stray bit fails as surely as a missing one.
 */
#include "platform/paddle_lines.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

TEST(PaddleLinesTest, ParsesTwoDifferentLinesInEitherCase) {
  struct Case {
    const char* text;
    bool good;
    PaddleLines lines;
  } cases[] = {
      {"RI,DCD", true, {kLineRi, kLineDcd}},
      {"dsr,cts", true, {kLineDsr, kLineCts}},
      {"CTS,Ri", true, {kLineCts, kLineRi}},
      {"DCD,DCD", false, {}},
      {"RI", false, {}},
      {"RI,DCD,DSR", false, {}},
      {"RI, DCD", false, {}},
      {"DTR,RTS", false, {}},  // outputs, not inputs
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // Starts as RI,DCD, so a parser that stored nothing would pass the first case but fail the
    // next two.
    PaddleLines lines;
    std::string error;
    EXPECT_EQ(ParsePaddleLines(c.text, &lines, &error), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(lines, c.lines) << c.text;
    } else {
      // Both kinds of refusal, unknown names and a repeated line, must name the option.
      EXPECT_NE(error.find("--lines"), std::string::npos) << error;
    }
  }
  EXPECT_EQ(PaddleLinesText(PaddleLines()), "RI,DCD");
  EXPECT_EQ(PaddleLinesText({kLineCts, kLineDsr}), "CTS,DSR");
}

TEST(PaddleLinesTest, TheChosenLinesStandInRiAndDcd) {
  struct Case {
    uint8_t status;
    PaddleLines lines;
    uint8_t keyerReads;
  } cases[] = {
      {0xC0, {}, 0xC0},  // the default changes nothing
      {0x40, {}, 0x40},
      {0xF0, {}, 0xF0},
      {0x30, {kLineDsr, kLineCts}, 0xF0},  // both supplied, both open
      {0x20, {kLineDsr, kLineCts}, 0x60},  // dash (CTS) closed
      {0x10, {kLineDsr, kLineCts}, 0x90},  // dot (DSR) closed
      {0xC0, {kLineDsr, kLineCts}, 0x00},  // nothing on DSR and CTS
      {0x90, {kLineCts, kLineDcd}, 0xD0},
  };
  for (const Case& c : cases) {
    // Status 0x20 with DSR,CTS keeps DSR and sets RI from it, while the clear CTS leaves DCD
    // clear: 0x60.
    EXPECT_EQ(StatusForKeyer(c.status, c.lines), c.keyerReads)
        << std::hex << int{c.status} << " " << PaddleLinesText(c.lines);
  }
}

}  // namespace
}  // namespace paxmere
