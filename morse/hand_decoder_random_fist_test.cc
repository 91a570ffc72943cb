// The hand decoder against random fists: a table of hands, uneven (their
// marks and gaps jittered uniformly or with a Gaussian spread), with odd
// dash ratios, slow and fast, a quarter of the keyer's setting to five
// times it, and changing speed two to one half way through. Each keys
// seeded random texts of over 200 characters. Once the decoder has had
// two words to lock onto the hand (and two after a change of speed), it
// reads no hand worse than a reader told the hand's true speed, to within
// half a percent (a character or two of the texts), and the hands it has
// always read well at the rates it read them at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "morse/random_fist_testutil.h"

namespace paxmere {
namespace {

TEST(HandDecoderRandomFistTest, NoHandIsReadWorseThanAtItsTrueSpeed) {
  for (const FistCase& c : RandomFistCases()) {
    SCOPED_TRACE(c.fist.name);
    FistRates rates = MeasureFist(c.fist);
    EXPECT_LE(rates.decoder, rates.trueSpeed + 0.005);
    if (c.wellRead >= 0) {
      EXPECT_LE(rates.decoder, c.wellRead + 0.0005);
    }
  }
}

// A hand far off the setting keying PARIS over and over is read from its
// third word on, whole: no word of it comes out as letters of one element
// each (ETTE ET ETE).
TEST(HandDecoderRandomFistTest, NoHandLocksItIntoReadingElementsAsLetters) {
  using F = FistCondition;
  const FistCondition hands[] = {
      {"a quarter of the setting", 40, 40, 3, F::Uniform, 0.1, 160},
      {"five times the setting", 200, 200, 3, F::Uniform, 0.1, 40},
      {"5.5 times the setting", 220, 220, 3, F::Uniform, 0.1, 40},
      {"five times the setting, faster", 250, 250, 3, F::Uniform, 0.1, 50},
  };
  std::string text = "PARIS";
  for (int i = 0; i < 11; ++i) text += " PARIS";
  for (const FistCondition& hand : hands) {
    SCOPED_TRACE(hand.name);
    KeyedFist keyed = KeyFist(hand, text, 7);
    EXPECT_EQ(ReadWithHandDecoder(keyed, hand.keyerSpeed, kLockWords),
              TextWords(text, kLockWords, SIZE_MAX));
  }
}

}  // namespace
}  // namespace paxmere
