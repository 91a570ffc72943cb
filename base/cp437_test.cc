/*
 * Checks the conversions both ways: single codes, the full range, whole texts with broken UTF-8,
 * and a text converted at compile time.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

TEST(Cp437Test, KeyCodesShowTheirGlyphs) {
  struct Case {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x0A, "◙"},      {0x1F, "▼"}, {0x41, "A"},
      {0x7F, "⌂"}, {0x80, "Ç"}, {0x81, "ü"},      {0x82, "é"}, {0x9A, "Ü"},
      {0xB0, "░"}, {0xB2, "▓"}, {0xC4, "─"},      {0xC9, "╔"}, {0xCD, "═"},
      {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    std::string byte(1, static_cast<char>(c.code));
    EXPECT_EQ(Cp437ToUtf8(byte), c.utf8) << int(c.code);
    // Code 0 shows as a blank, which converts back to 0x20, so it has no round trip.
    if (c.code != 0) {
      EXPECT_EQ(Utf8ToCp437(c.utf8), byte) << int(c.code);
    }
  }
}

TEST(Cp437Test, EveryCodeButZeroSurvivesTheRoundTrip) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(Cp437Test, TextsConvertCharacterByCharacter) {
  // Octal escapes stop after three digits, so the c after \201 stays a letter.
  EXPECT_EQ(Utf8ToCp437("Zurück, Mémoire\n"), "Zur\201ck, M\202moire\n");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  // A character without a code is one '?'; so is every byte of a broken
  // sequence, and the text after it is kept.
  EXPECT_EQ(Utf8ToCp437("€ x\xC3 \xE2\x94"), "? x? ??");
  // A stray continuation byte and a byte that can't lead a sequence.
  EXPECT_EQ(Utf8ToCp437("\x80\xFF"), "??");
}

TEST(Cp437Test, FixedTextsConvertWhenCompiled) {
  constexpr BoundedString<4> text = Cp437Text<4>("Höchster");
  static_assert(text.size() == 4 && text[1] == '\x94');
  // The literal is split because \x94 would otherwise take the c as another hex digit.
  EXPECT_EQ(text,
            "H\x94"
            "ch");
}

}  // namespace
}  // namespace paxmere
