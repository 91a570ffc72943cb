// A seeded random fist for the tests and the benchmark of the hand
// decoder: a text keyed by a hand of a given speed and dash ratio whose
// marks and gaps are each stretched or shortened at random (uniformly or
// with a Gaussian spread), and which may change speed half way through.
// Beside it the readers it is judged with: the hand decoder started from
// a keyer setting, and a reader with fixed thresholds at the hand's true
// speed; and the character error rate of what they read.

#ifndef PAXMERE_MORSE_RANDOM_FIST_TESTUTIL_H_
#define PAXMERE_MORSE_RANDOM_FIST_TESTUTIL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace paxmere {

struct FistCondition {
  enum Jitter : uint8_t { Uniform, Gaussian };

  const char* name;
  // Characters a minute of the hand over the first half of the text, and
  // from its middle word on (the same for a steady hand).
  int16_t speed;
  int16_t laterSpeed;
  // Dash length in dots.
  double dashRatio;
  Jitter jitter;
  // Uniform: each length takes a factor from 1 - spread to 1 + spread;
  // Gaussian: a factor of mean 1 and this standard deviation (at least a
  // tenth of the length is kept).
  double spread;
  // The keyer's speed setting, where the hand decoder starts.
  int16_t keyerSpeed;
};

// What a hand keyed: marks and spaces in ticks, alternately, from a mark,
// and how long a dot was at each mark (in ticks, for the reader at the
// true speed).
struct KeyedFist {
  std::vector<uint32_t> runs;
  std::vector<double> dots;  // one a run
  // The run each word's first mark is, and the word the speed changes at.
  std::vector<size_t> words;
  size_t changeWord = 0;
};

// The words a decoder is given to lock onto a hand: what it reads of them
// is not counted.
inline constexpr size_t kLockWords = 2;

// text keyed by the fist: letter gaps of three dots, word gaps of seven,
// element gaps of one, each length jittered and rounded to whole ticks
// (at least one). The same seed gives the same fist.
KeyedFist KeyFist(const FistCondition& fist, std::string_view text,
                  uint32_t seed);

// A text of at least `characters` characters (blanks included) of random
// words of letters, figures and a few signs, drawn from seed.
std::string RandomFistText(size_t characters, uint32_t seed);

// The hand decoder fed the fist tick by tick from the keyer's dot at the
// setting, its events from the word numbered fromWord (0-based) to the one
// before toWord read back into text ("*" for a pattern without a character, " "
// for a word gap).
std::string ReadWithHandDecoder(const KeyedFist& keyed, int16_t keyerSpeed,
                                size_t fromWord = 0, size_t toWord = SIZE_MAX);
// A reader that knows the hand's true speed, from the word numbered
// fromWord on: a mark of less than half way from a dot to a dash is a
// dot, a gap of less than two dots is within the letter, one of less than
// five within the word.
std::string ReadAtTrueSpeed(const KeyedFist& keyed, double dashRatio,
                            size_t fromWord = 0, size_t toWord = SIZE_MAX);
// The words of text from the one numbered fromWord to the one before
// toWord.
std::string TextWords(std::string_view text, size_t fromWord, size_t toWord);

// Characters of got that differ from want (the edit distance), per
// character of want.
double CharacterErrorRate(std::string_view got, std::string_view want);

// One hand of the table that the tests and the benchmark share, and the
// rate the hand decoder is held to where it reads the hand well (below 0
// for the others); every hand is held to the reader at the true speed.
struct FistCase {
  FistCondition fist;
  double wellRead;
};
const std::vector<FistCase>& RandomFistCases();

// The character error rates of the two readers over the same texts keyed
// by the fist with a few seeds, once the decoder has had kLockWords words
// to lock onto the hand, and as many again after a change of speed.
struct FistRates {
  double decoder = 0;
  double trueSpeed = 0;
};
FistRates MeasureFist(const FistCondition& fist);

}  // namespace paxmere

#endif  // PAXMERE_MORSE_RANDOM_FIST_TESTUTIL_H_
