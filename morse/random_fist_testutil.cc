/*
 * Keys seeded random texts as uneven hands would and measures how well the hand decoder reads
 * them, against a reader that knows the hand's speed. A keyed text is a list of runs in ticks,
 * marks at even indices and spaces at odd ones, each with its dot before jitter. Both readers take
 * the same runs and share one pattern reader, so they differ only in how they judge lengths. Their
 * texts are compared by edit distance with the same range of words of the original.
 */
#include "morse/random_fist_testutil.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "base/tick.h"
#include "keyer/hand_decoder.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// A dot of the hand at speed, in ticks (not rounded: the fist's lengths
// are rounded once jittered).
double DotTicks(int16_t speed) {
  // Speed 100 gives 60000 / kTickMicroseconds ticks. A speed below 1 counts as 1, so nothing is
  // divided by zero.
  return 6000.0 * 1000.0 / std::max<int16_t>(speed, 1) / kTickMicroseconds;
}

// Draws one random factor per run from a seeded generator, so the order of the calls decides which
// run gets which factor. It keeps a reference to the fist, which must outlive it.
class Jitter {
 public:
  Jitter(const FistCondition& fist, uint32_t seed) : fist_(fist), rng_(seed) {}

  uint32_t Ticks(double length) {
    double factor = 1;
    if (fist_.jitter == FistCondition::Uniform) {
      factor = std::uniform_real_distribution<double>(1 - fist_.spread,
                                                      1 + fist_.spread)(rng_);
    } else {
      // A normal draw has no lower bound; the floor keeps an outlier from giving a zero or
      // negative length.
      factor = std::max(
          0.1, std::normal_distribution<double>(1, fist_.spread)(rng_));
    }
    // At least one tick, since an empty run would let the runs on either side of it merge in the
    // decoder's input.
    return std::max<uint32_t>(
        1, static_cast<uint32_t>(std::lround(length * factor)));
  }

 private:
  const FistCondition& fist_;
  std::mt19937 rng_;
};

// The character of each pattern the readers may meet.
const std::map<std::string, char>& Characters() {
  static const std::map<std::string, char> characters = [] {
    std::map<std::string, char> map;
    for (char c :
         std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/?=.,")) {
      if (const char* pattern = PatternOfCharacter(c)) map[pattern] = c;
    }
    return map;
  }();
  return characters;
}

// Turns letters' patterns and word gaps into text.
class TextReader {
 public:
  void Element(char element) { pattern_ += element; }
  void LetterEnd() {
    if (pattern_.empty()) return;
    auto found = Characters().find(pattern_);
    text_ += found == Characters().end() ? '*' : found->second;
    pattern_.clear();
  }
  // Closes an open letter first. The check on the text drops a gap before the first letter or
  // right after another gap, so words stay one blank apart.
  void WordGap() {
    LetterEnd();
    if (!text_.empty() && text_.back() != ' ') text_ += ' ';
  }
  std::string Text() {
    WordGap();
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    return text_;
  }

 private:
  std::string pattern_;
  std::string text_;
};

}  // namespace

// Adds a mark and a space per element, so a word starts at an even index. With a dot of 10 ticks,
// ratio 3 and no jitter, "E T" gives the runs 10, 70, 30, 30 and words starting at runs 0 and 2.
// Word numbers match those of TextWords as long as single blanks separate the words and each
// begins with a character that has a pattern.
KeyedFist KeyFist(const FistCondition& fist, std::string_view text,
                  uint32_t seed) {
  Jitter jitter(fist, seed);
  KeyedFist keyed;
  size_t middle = text.size() / 2;
  // The speed changes at the first word that begins past the middle.
  while (middle < text.size() && text[middle] != ' ') ++middle;
  // Steps past the blank, so the gap before the new speed is still keyed at the old one. In "AB CD
  // EF" the middle, 4, moves to 6 and the change comes at word 2. Without a blank from the middle
  // on, the first speed holds throughout.
  if (middle < text.size()) ++middle;
  auto add = [&keyed](uint32_t ticks, double dot) {
    keyed.runs.push_back(ticks);
    keyed.dots.push_back(dot);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    double dot = DotTicks(i < middle ? fist.speed : fist.laterSpeed);
    if (text[i] == ' ') {
      // The letter gap before it grows to a word gap.
      if (!keyed.runs.empty() && keyed.runs.size() % 2 == 0) {
        // Replaces the 3-dot gap already drawn with a new draw around 7 dots; adding a run instead
        // would break the alternation of marks and spaces.
        keyed.runs.back() = jitter.Ticks(7 * dot);
      }
      continue;
    }
    const char* pattern =
        PatternOfCharacter(static_cast<unsigned char>(text[i]));
    if (!pattern) continue;
    if (i == 0 || text[i - 1] == ' ') {
      if (i == middle) keyed.changeWord = keyed.words.size();
      keyed.words.push_back(keyed.runs.size());
    }
    for (const char* e = pattern; *e; ++e) {
      add(jitter.Ticks(*e == '.' ? dot : fist.dashRatio * dot), dot);
      add(jitter.Ticks(e[1] ? dot : 3 * dot), dot);
    }
  }
  return keyed;
}

// Adds words of 2 to 6 characters until the length is reached, so asking for 240 gives 240 to 246.
// Letters repeated in the set are drawn more often.
std::string RandomFistText(size_t characters, uint32_t seed) {
  static constexpr std::string_view kCharacters =
      "EEEEEETTTTTAAAAOOOIIINNNSSSHHRRDDLLUCMWFGYPBVKJXQZ0123456789/?=";
  std::mt19937 rng(seed);
  std::string text;
  while (text.size() < characters) {
    if (!text.empty()) text += ' ';
    size_t length = 2 + rng() % 5;
    for (size_t i = 0; i < length; ++i) {
      text += kCharacters[rng() % kCharacters.size()];
    }
  }
  return text;
}

// The first run of the word numbered word; past the end for none.
size_t FirstRun(const KeyedFist& keyed, size_t word) {
  return word < keyed.words.size() ? keyed.words[word] : keyed.runs.size();
}

std::string ReadWithHandDecoder(const KeyedFist& keyed, int16_t keyerSpeed,
                                size_t fromWord, size_t toWord) {
  RecordedEvents sink;
  int32_t cpm = std::max<int16_t>(keyerSpeed, 1);
  auto dot = static_cast<uint16_t>(
      std::max<int32_t>(6000 * 1000 / cpm / kTickMicroseconds, 1));
  HandDecoder decoder(&sink, dot);
  size_t first = FirstRun(keyed, fromWord);
  size_t end = FirstRun(keyed, toWord);
  for (size_t i = 0; i < keyed.runs.size(); ++i) {
    // Drops the events of the earlier words but keeps the decoder itself, which has had those
    // words to lock onto the hand.
    if (i == first) sink.events.clear();
    if (i == end) break;
    for (uint32_t t = 0; t < keyed.runs[i]; ++t) decoder.Tick(i % 2 == 0);
  }
  decoder.Space(100000);
  TextReader reader;
  for (KeyerEvent event : sink.events) {
    if (event == Dot) reader.Element('.');
    if (event == Dash) reader.Element('-');
    if (event == LetterEnd) reader.LetterEnd();
    if (event == WordGap) reader.WordGap();
  }
  return reader.Text();
}

// Sets its limits midway between the nominal lengths in dots: at ratio 3 a mark under 2 is a dot,
// a space from 2 ends a letter (between 1 and 3) and one from 5 a word (between 3 and 7). Dividing
// each run by its own dot follows a change of speed at once.
std::string ReadAtTrueSpeed(const KeyedFist& keyed, double dashRatio,
                            size_t fromWord, size_t toWord) {
  TextReader reader;
  size_t end = std::min(FirstRun(keyed, toWord), keyed.runs.size());
  for (size_t i = FirstRun(keyed, fromWord); i < end; ++i) {
    double length = keyed.runs[i] / keyed.dots[i];
    if (i % 2 == 0) {
      reader.Element(length < (1 + dashRatio) / 2 ? '.' : '-');
    } else if (length >= 5) {
      reader.WordGap();
    } else if (length >= 2) {
      reader.LetterEnd();
    }
  }
  return reader.Text();
}

// Takes the words from fromWord up to but not including toWord: "CQ DE K" from 1 to SIZE_MAX gives
// "DE K".
std::string TextWords(std::string_view text, size_t fromWord, size_t toWord) {
  std::string words;
  size_t word = 0;
  for (size_t at = 0; at < text.size() && word < toWord; ++word) {
    size_t end = std::min(text.find(' ', at), text.size());
    if (word >= fromWord) {
      if (!words.empty()) words += ' ';
      words += text.substr(at, end - at);
    }
    at = end + 1;
  }
  return words;
}

// The edit distance over the length of want, kept in one row: after step i, row[j] holds the edits
// between the first i characters of got and the first j of want. The rate can pass 1: "ET" read
// for "A" is 2 errors in 1 character. An empty want gives 0 whatever was read.
double CharacterErrorRate(std::string_view got, std::string_view want) {
  std::vector<size_t> row(want.size() + 1);
  for (size_t j = 0; j <= want.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= got.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= want.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (got[i - 1] == want[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return want.empty() ? 0 : static_cast<double>(row[want.size()]) / want.size();
}

// Each entry lists name, speed, later speed, dash ratio, jitter, spread and keyer setting, then
// the error rate the decoder is held to, or -1 where it is only compared with the reader at true
// speed.
const std::vector<FistCase>& RandomFistCases() {
  using F = FistCondition;
  // The rates held to are those the hands that were read well were read
  // at by the decoder that only followed the speed from the setting.
  static const std::vector<FistCase> cases = {
      // Even hands at the setting, and jittered ones.
      {{"even, 100", 100, 100, 3, F::Uniform, 0, 100}, 0},
      {{"uniform 10 %, 100", 100, 100, 3, F::Uniform, 0.1, 100}, 0},
      {{"uniform 20 %, 100", 100, 100, 3, F::Uniform, 0.2, 100}, 0},
      {{"uniform 30 %, 100", 100, 100, 3, F::Uniform, 0.3, 100}, 0.003},
      {{"Gaussian 10 %, 100", 100, 100, 3, F::Gaussian, 0.1, 100}, 0},
      {{"Gaussian 20 %, 100", 100, 100, 3, F::Gaussian, 0.2, 100}, 0.040},
      {{"Gaussian 30 %, 100", 100, 100, 3, F::Gaussian, 0.3, 100}, -1},
      // Dash ratios.
      {{"ratio 2.5, uniform 10 %", 100, 100, 2.5, F::Uniform, 0.1, 100}, 0},
      {{"ratio 3.5, uniform 10 %", 100, 100, 3.5, F::Uniform, 0.1, 100}, 0},
      {{"ratio 4, uniform 10 %", 100, 100, 4, F::Uniform, 0.1, 100}, 0},
      // The widest spread with the shortest dashes: its dots and dashes
      // overlap so far that only a split over a long window holds still.
      {{"ratio 2.5, Gaussian 30 %", 100, 100, 2.5, F::Gaussian, 0.3, 100}, -1},
      // Speeds.
      {{"40, uniform 20 %", 40, 40, 3, F::Uniform, 0.2, 40}, 0},
      {{"60, Gaussian 20 %", 60, 60, 3, F::Gaussian, 0.2, 60}, 0.039},
      {{"200, uniform 20 %", 200, 200, 3, F::Uniform, 0.2, 200}, 0},
      {{"250, Gaussian 30 %", 250, 250, 3, F::Gaussian, 0.3, 250}, -1},
      {{"350, uniform 10 %", 350, 350, 3, F::Uniform, 0.1, 350}, 0},
      {{"350, Gaussian 20 %", 350, 350, 3, F::Gaussian, 0.2, 350}, 0.054},
      // Hands off the setting, a quarter of it to four times and more.
      {{"40 at setting 160, uniform 10 %", 40, 40, 3, F::Uniform, 0.1, 160}, 0},
      {{"50 at setting 100, uniform 10 %", 50, 50, 3, F::Uniform, 0.1, 100}, 0},
      {{"200 at setting 100, uniform 10 %", 200, 200, 3, F::Uniform, 0.1, 100},
       0},
      {{"160 at setting 40, uniform 10 %", 160, 160, 3, F::Uniform, 0.1, 40},
       -1},
      {{"200 at setting 40, uniform 10 %", 200, 200, 3, F::Uniform, 0.1, 40},
       -1},
      {{"250 at setting 50, uniform 10 %", 250, 250, 3, F::Uniform, 0.1, 50},
       -1},
      {{"350 at setting 90, Gaussian 20 %", 350, 350, 3, F::Gaussian, 0.2, 90},
       -1},
      // Speed changes of two to one, both ways.
      {{"100 then 200, uniform 10 %", 100, 200, 3, F::Uniform, 0.1, 100},
       0.013},
      {{"200 then 100, uniform 10 %", 200, 100, 3, F::Uniform, 0.1, 200},
       0.029},
      {{"60 then 120, Gaussian 20 %", 60, 120, 3, F::Gaussian, 0.2, 60}, 0.057},
      {{"300 then 150, Gaussian 20 %", 300, 150, 3, F::Gaussian, 0.2, 300},
       0.063},
  };
  return cases;
}

FistRates MeasureFist(const FistCondition& fist) {
  size_t errors = 0, errorsAtTrueSpeed = 0, characters = 0;
  for (uint32_t seed : {1, 2, 3}) {
    std::string text = RandomFistText(240, seed);
    KeyedFist keyed = KeyFist(fist, text, seed);
    // The words counted: all but those the decoder locks in, at the start
    // and after a change of speed.
    std::vector<std::pair<size_t, size_t>> spans;
    if (fist.laterSpeed == fist.speed) {
      spans = {{kLockWords, SIZE_MAX}};
    } else {
      spans = {{kLockWords, keyed.changeWord},
               {keyed.changeWord + kLockWords, SIZE_MAX}};
    }
    for (auto [from, to] : spans) {
      std::string want = TextWords(text, from, to);
      auto count = [&want](const std::string& got) {
        // Turns the rate back into a whole number of errors, so that the sums weight spans and
        // seeds by their characters; rounding removes the floating-point remainder.
        return static_cast<size_t>(
            std::lround(CharacterErrorRate(got, want) * want.size()));
      };
      errors += count(ReadWithHandDecoder(keyed, fist.keyerSpeed, from, to));
      errorsAtTrueSpeed +=
          count(ReadAtTrueSpeed(keyed, fist.dashRatio, from, to));
      characters += want.size();
    }
  }
  FistRates rates;
  rates.decoder = static_cast<double>(errors) / characters;
  rates.trueSpeed = static_cast<double>(errorsAtTrueSpeed) / characters;
  return rates;
}

}  // namespace paxmere
