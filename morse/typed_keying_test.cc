#include "morse/typed_keying.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_code.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

// The keyer rig (100 characters a minute: dot 17 ticks, dash 51, space
// 17) with the operator in front of the keyer, and the keyer's events
// written down as text.
class TypedKeyingRig {
 public:
  TypedKeyingRig() {
    rig_.OnTick([this](uint64_t tick) {
      TickExclusion exclusion;
      PaddleContacts held = typed.Tick();
      bool paddleDot = tick >= paddleFrom_ && tick <= paddleTo_;
      rig_.sim.SetContacts(held.dot || paddleDot, held.dash);
    });
  }

  // Types each character of text (UTF-8 decoded by the caller: one char32_t
  // each).
  void Type(std::u32string_view text) {
    for (char32_t c : text) typed.Type(c);
  }

  // Also holds the dot contact by hand during ticks from..to.
  void HoldDot(uint64_t from, uint64_t to) {
    paddleFrom_ = from;
    paddleTo_ = to;
  }

  // Runs ticks and returns the events posted: "." a Dot, "-" a Dash, "/" a
  // LetterEnd and " " a WordGap.
  std::string Run(uint64_t ticks) {
    std::string keyed;
    for (const KeyerRig::Posted& posted : rig_.Run(ticks)) {
      keyed += ".-/ "[posted.event - 1];
    }
    return keyed;
  }

  SimPlatform& sim() { return rig_.sim; }

  TypedKeying typed;

 private:
  KeyerRig rig_;
  uint64_t paddleFrom_ = 1;
  uint64_t paddleTo_ = 0;
};

TEST(PatternForTypedTest, LettersInEitherCaseDigitsAndMarks) {
  struct Case {
    char32_t typed;
    const char* pattern;
  } cases[] = {
      {U'e', "."},           {U'E', "."},         {U'k', "-.-"},
      {U'0', "-----"},       {U'?', "..--.."},    {U'/', "-..-."},
      {U'ä', ".-.-"},        {U'Ä', ".-.-"},      {U'Ü', "..--"},
      {U'é', "..-.."},       {U'É', "..-.."},     {U' ', " "},
      {U'\x7f', "........"}, {U'\b', "........"}, {U'\r', "-.-"},
      {U'\n', "-.-"},        {U'\x1b', ".."},     {U'\x04', "...-.-"},
  };
  for (const Case& c : cases) {
    const char* pattern = PatternForTyped(c.typed);
    ASSERT_NE(pattern, nullptr) << static_cast<uint32_t>(c.typed);
    EXPECT_STREQ(pattern, c.pattern) << static_cast<uint32_t>(c.typed);
  }
}

TEST(PatternForTypedTest, CharactersWithoutPatternGiveNothing) {
  for (char32_t c : {U'\t', U'\x01', U'"', U'#', U'<', U'>', U'€', U'☺'}) {
    EXPECT_EQ(PatternForTyped(c), nullptr) << static_cast<uint32_t>(c);
  }
}

TEST(TypedKeyingTest, KeysEachTypedCharacterAsTheKeyerDecodesIt) {
  struct Case {
    std::u32string typed;
    std::string keyed;
  } cases[] = {
      {U"e", "./ "},
      {U"K", "-.-/ "},
      {U"paris", ".--./.-/.-./../.../ "},
      {U"EE", "././ "},     // letters of one word: no word gap between
      {U"E E", "./ ./ "},   // a typed blank waits for the word gap
      {U"E  E", "./ ./ "},  // and a second blank for nothing more
      {U"0?", "-----/..--../ "},
      {U"\x7f", "......../ "},
  };
  for (const Case& c : cases) {
    TypedKeyingRig rig;
    rig.Type(c.typed);
    EXPECT_EQ(rig.Run(3000), c.keyed);
    EXPECT_FALSE(rig.typed.Busy());
  }
}

std::string Utf8(std::u32string_view text) {
  std::string cp437;
  for (char32_t c : text) cp437 += Cp437FromUnicode(c);
  return Cp437ToUtf8(cp437);
}

// How a user types each entry of the decoding table: as itself, or, for
// the signs of several letters, in brackets.
std::u32string Notation(std::string_view text) {
  struct Sign {
    std::string_view text;
    std::u32string_view typed;
  } signs[] = {
      {"CQ", U"<CQ>"},     {"UR", U"<UR>"},   {"QS", U"<QS>"},
      {"QR", U"<QR>"},     {"CH", U"<CH>"},   {"<ok>", U"<SN>"},
      {"<wait>", U"<AS>"}, {"\x02", U"<SK>"},
  };
  for (const Sign& sign : signs) {
    if (sign.text == text) return std::u32string(sign.typed);
  }
  std::u32string typed;
  for (char c : text) typed += Cp437ToUnicode(static_cast<uint8_t>(c));
  return typed;
}

TEST(TypedKeyingTest, EveryEntryOfTheDecodingTableCanBeTyped) {
  const MorseCode* table = DecodingTable();
  for (int i = 0; i < kDecodingEntries; ++i) {
    std::u32string typed = Notation(table[i].text);
    TypedKeyingRig rig;
    rig.Type(typed);
    EXPECT_EQ(rig.Run(3000), std::string(table[i].pattern) + "/ ")
        << "entry " << i << " typed as " << Utf8(typed);
  }
}

TEST(TypedKeyingTest, SignsInBrackets) {
  struct Case {
    std::u32string typed;
    std::string keyed;
  } cases[] = {
      {U"<sk>", "...-.-/ "},             // either case
      {U"<ok><wait>", "...-./.-.../ "},  // as the table writes them
      {U"<VE>", "...-./ "},              // the other way hams write it
      {U"<AR><BT><KN>", ".-.-./-...-/-.--./ "},
      {U"<HH>", "......../ "},   // the error signal, eight dots
      {U"<ch>", "----/ "},       // the table's CH, not C and H run together
      {U"<SK\bN>", "...-./ "},   // Backspace takes back the K
      {U"<\bE", "./ "},          // ... and the bracket itself
      {U"<>E", "./ "},           // an empty name keys nothing
      {U"<S K>", "-.-/ "},       // a blank leaves the name unkeyed
      {U"<ABCDEFGHI>E", "./ "},  // a name too long is dropped
      {U"<QQQQ>E", "./ "},       // and so is one whose letters run long
      {U"<\x1b", "../ "},        // Escape leaves the name and keys I
  };
  for (const Case& c : cases) {
    TypedKeyingRig rig;
    rig.Type(c.typed);
    EXPECT_EQ(rig.Run(6000), c.keyed) << Utf8(c.typed);
  }
}

TEST(TypedKeyingTest, DropTypedAheadKeepsTheLetterUnderWay) {
  TypedKeyingRig rig;
  rig.Type(U"TEST");
  std::string keyed = rig.Run(10);  // T has begun
  rig.typed.DropTypedAhead();
  keyed += rig.Run(400);
  EXPECT_EQ(keyed, "-/ ");
  EXPECT_FALSE(rig.typed.Busy());
  rig.Type(U"E");
  EXPECT_EQ(rig.Run(400), "./ ") << "what is typed afterwards is keyed";
}

TEST(TypedKeyingTest, ElementsComeAtTheKeyersOwnTiming) {
  TypedKeyingRig rig;
  rig.Type(U"IE");
  rig.Run(400);
  const auto& tones = rig.sim().tones();
  ASSERT_EQ(tones.size(), 6u);
  uint64_t start = tones[0].tick;
  // I: dot, exactly one space, dot; E follows at the keyer's letter end.
  EXPECT_EQ(tones[1].tick - start, 17u);
  EXPECT_EQ(tones[2].tick - start, 34u);
  EXPECT_EQ(tones[3].tick - start, 51u);
  EXPECT_EQ(tones[4].tick - tones[3].tick, 17u + 17u + 1u);
  EXPECT_EQ(tones[5].tick - tones[4].tick, 17u);
}

TEST(TypedKeyingTest, RightWithInvertedContactsMemoryOffAndHighSpeed) {
  struct Setup {
    bool invert;
    bool memoryOff;
    int16_t speed;
    int16_t gapRatio;
  } setups[] = {
      {true, false, 100, 1000},
      {false, true, 100, 1000},
      {true, true, 350, 300},  // the shortest space there is: 2 ticks
      {false, false, 40, 3000},
  };
  for (const Setup& s : setups) {
    TypedKeyingRig rig;
    if (s.invert) ToggleInverted();
    if (s.memoryOff) ToggleMemory();
    ApplyKeyerSettings(s.speed, 800, 3000, s.gapRatio);
    rig.Type(U"AN5");
    EXPECT_EQ(rig.Run(20000), ".-/-./...../ ")
        << "speed " << s.speed << " inverted " << s.invert;
  }
}

TEST(TypedKeyingTest, WaitsForALetterKeyedByHandToEnd) {
  TypedKeyingRig rig;
  // A dot keyed on the paddle, then T typed while that letter is open: T
  // must not join it (which would make A).
  rig.HoldDot(1, 2);
  std::string keyed = rig.Run(3);
  rig.Type(U"T");
  keyed += rig.Run(400);
  EXPECT_EQ(keyed, "./-/ ");
}

TEST(TypedKeyingTest, QueueHoldsWhatIsTypedAheadAndClears) {
  TypedKeyingRig rig;
  int accepted = 0;
  for (int i = 0; i < TypedKeying::kQueueSize + 5; ++i) {
    if (rig.typed.TypePattern(".")) ++accepted;
  }
  EXPECT_EQ(accepted, TypedKeying::kQueueSize);
  EXPECT_TRUE(rig.typed.Busy());
  rig.typed.Clear();
  rig.Run(200);
  EXPECT_FALSE(rig.typed.Busy());
  EXPECT_FALSE(rig.sim().toneSounding());
}

}  // namespace
}  // namespace paxmere
