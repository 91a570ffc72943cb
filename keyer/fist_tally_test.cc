#include "keyer/fist_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace paxmere {
namespace {

// How a fist keys, in ticks. Dots and dashes are longer and shorter by
// their jitter in turn, so that their spread is jitter over length.
struct Fist {
  uint32_t dot = 10, dash = 30, space = 10, letterGap = 30, wordGap = 70;
  uint32_t dotJitter = 0, dashJitter = 0;
  uint32_t pause = 150;
};

// The trace a keyer leaves for code: "." and "-" are elements, a blank
// ends a letter, "/" a word and "_" a word with a pause after it, blanks
// around them or not; the end of code ends the last letter. The letter end
// is traced two dots into the silence and the word gap five dots in, as
// the keyer posts them.
std::vector<TraceRecord> Trace(std::string_view code, const Fist& fist,
                               uint32_t start = 1000) {
  enum Gap { kNone, kLetter, kWord, kPause };
  std::vector<TraceRecord> trace;
  uint32_t now = start;
  int dots = 0, dashes = 0;
  bool inLetter = false;
  Gap pending = kNone;
  auto gap = [&](Gap kind) {
    if (!inLetter) return;
    uint32_t length = kind == kPause  ? fist.pause
                      : kind == kWord ? fist.wordGap
                                      : fist.letterGap;
    trace.push_back(
        {TraceStep::LetterEnd, now + std::min(length, 2 * fist.dot)});
    if (kind != kLetter) {
      trace.push_back(
          {TraceStep::WordGap, now + std::min(length, 5 * fist.dot)});
    }
    now += length;
    inLetter = false;
  };
  for (char c : code) {
    Gap kind = c == ' '   ? kLetter
               : c == '/' ? kWord
               : c == '_' ? kPause
                          : kNone;
    if (kind != kNone) {
      pending = std::max(pending, kind);
      continue;
    }
    if (pending != kNone) gap(pending);
    pending = kNone;
    if (inLetter) now += fist.space;
    inLetter = true;
    bool dot = c == '.';
    uint32_t jitter = dot ? fist.dotJitter : fist.dashJitter;
    int& count = dot ? dots : dashes;
    uint32_t length = (dot ? fist.dot : fist.dash) + jitter;
    if (count++ % 2 == 1) length -= 2 * jitter;
    trace.push_back({TraceStep::MarkStart, now});
    now += length;
    trace.push_back({dot ? TraceStep::DotEnd : TraceStep::DashEnd, now});
  }
  gap(kLetter);
  return trace;
}

FistTally Tally(const std::vector<TraceRecord>& trace, uint16_t dotTicks) {
  FistTally tally(dotTicks);
  for (const TraceRecord& r : trace) tally.Add(r);
  return tally;
}

constexpr std::string_view kParis = ".--. .- .-. .. ...";
constexpr std::string_view kSk = "...-.-";

double Seconds(uint32_t ticks) { return ticks * 3414e-6; }

TEST(FistTallyTest, FiguresOfWholeFists) {
  struct Case {
    const char* name;
    Fist fist;
    uint16_t setDot;
    double ratio, weighting, letterSpacing, wordSpacing, dotSpread, dashSpread;
  };
  const Case cases[] = {
      {"by the book", {}, 10, 3.0, 50, 3.0, 7.0, 0, 0},
      {"heavy and spread out",
       {10, 40, 5, 50, 100},
       10,
       4.0,
       100.0 * 10 / 15,
       5.0,
       10.0,
       0,
       0},
      {"slower than set", {}, 12, 3.0, 50, 2.5, 70.0 / 12, 0, 0},
      {"hand-timed",
       {.dotJitter = 2, .dashJitter = 3},
       10,
       3.0,
       50,
       3.0,
       7.0,
       20,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string code = std::string(kParis) + " / " + std::string(kParis) + " " +
                       std::string(kSk);
    FistTally tally = Tally(Trace(code, c.fist), c.setDot);
    EXPECT_TRUE(tally.ended());
    FistFigures f = MeasureFist(tally);
    EXPECT_EQ(f.letters, 10);
    // P A R I S are 31 dots of marks and spaces, and four letter gaps.
    const Fist& k = c.fist;
    uint32_t paris = 2 * k.dot + 2 * k.dash + 3 * k.space +  // P
                     k.dot + k.dash + k.space +              // A
                     2 * k.dot + k.dash + 2 * k.space +      // R
                     2 * k.dot + k.space +                   // I
                     3 * k.dot + 2 * k.space +               // S
                     4 * k.letterGap;
    uint32_t untilSk = 2 * paris + k.wordGap + k.letterGap;
    EXPECT_NEAR(f.seconds, Seconds(untilSk), 1e-9);
    ASSERT_TRUE(f.charactersPerMinute);
    EXPECT_NEAR(*f.charactersPerMinute, 10 * 60 / Seconds(untilSk), 1e-6);
    ASSERT_TRUE(f.dashDotRatio && f.weighting && f.letterSpacing &&
                f.wordSpacing && f.dotSpread && f.dashSpread);
    EXPECT_NEAR(*f.dashDotRatio, c.ratio, 1e-9);
    EXPECT_NEAR(*f.weighting, c.weighting, 1e-9);
    EXPECT_NEAR(*f.letterSpacing, c.letterSpacing, 1e-9);
    EXPECT_NEAR(*f.wordSpacing, c.wordSpacing, 1e-9);
    EXPECT_NEAR(*f.dotSpread, c.dotSpread, 1e-9);
    EXPECT_NEAR(*f.dashSpread, c.dashSpread, 1e-9);
  }
}

TEST(FistTallyTest, SkAloneGivesNoFigures) {
  FistTally tally = Tally(Trace(kSk, Fist()), 10);
  EXPECT_TRUE(tally.ended());
  FistFigures f = MeasureFist(tally);
  EXPECT_EQ(f.letters, 0);
  EXPECT_EQ(f.seconds, 0);
  EXPECT_FALSE(f.charactersPerMinute || f.dashDotRatio || f.weighting ||
               f.letterSpacing || f.wordSpacing || f.dotSpread || f.dashSpread);
}

// Only dots keyed: what needs dashes or a second letter stays empty.
TEST(FistTallyTest, FiguresWithoutTheirMarksStayEmpty) {
  FistFigures f = MeasureFist(Tally(Trace(". " + std::string(kSk), {}), 10));
  EXPECT_EQ(f.letters, 1);
  EXPECT_FALSE(f.dashDotRatio || f.weighting || f.letterSpacing ||
               f.wordSpacing || f.dotSpread || f.dashSpread);
  ASSERT_TRUE(f.charactersPerMinute);  // one dot and its letter gap
  EXPECT_NEAR(*f.charactersPerMinute, 60 / Seconds(10 + 30), 1e-6);
}

// A word gap of 15 dots is a pause; one of 14 still counts as spacing.
TEST(FistTallyTest, PauseCountsInTheTimeButNotInTheSpacing) {
  for (uint32_t pause : {140u, 150u}) {
    SCOPED_TRACE(pause);
    Fist fist;
    fist.pause = pause;
    std::string code = ". / . _ . . " + std::string(kSk);
    FistFigures f = MeasureFist(Tally(Trace(code, fist), 10));
    EXPECT_EQ(f.letters, 4);
    ASSERT_TRUE(f.wordSpacing && f.letterSpacing);
    EXPECT_EQ(*f.wordSpacing, pause == 140 ? (70.0 + 140) / 2 / 10 : 7.0);
    EXPECT_EQ(*f.letterSpacing, 3.0);
    EXPECT_NEAR(f.seconds, Seconds(10 + 70 + 10 + pause + 10 + 30 + 10 + 30),
                1e-9);
  }
}

// What SK alone is: six elements in its order. Longer letters, the erase
// signal among them, and six elements in another order count as letters.
TEST(FistTallyTest, OnlyTheSkPatternEndsThePass) {
  std::string code = "........ ...... ...-.. ...-.- .-";
  FistTally tally = Tally(Trace(code, Fist()), 10);
  EXPECT_TRUE(tally.ended());
  EXPECT_EQ(tally.letters(), 3);
  EXPECT_EQ(tally.dots.count, 8u + 6 + 5);
  EXPECT_EQ(tally.dashes.count, 1u);
  // The A after SK is not the pass's.
  EXPECT_EQ(tally.spaces.count, 7u + 5 + 5);
}

// The trace is cleared at "Begin" while the letter that chose it may
// still be under way: a mark whose start came before, and the word gap
// after it, are not the pass's; the first mark has no silence before it.
TEST(FistTallyTest, TraceBegunMidwayTakesWholeMarksOnly) {
  std::vector<TraceRecord> trace = {{TraceStep::DashEnd, 990},
                                    {TraceStep::LetterEnd, 1010},
                                    {TraceStep::WordGap, 1040}};
  std::vector<TraceRecord> keyed = Trace("- " + std::string(kSk), Fist(), 1500);
  trace.insert(trace.end(), keyed.begin(), keyed.end());
  FistTally tally = Tally(trace, 10);
  EXPECT_EQ(tally.letters(), 1);
  EXPECT_EQ(tally.dashes.count, 1u);
  EXPECT_EQ(tally.dashes.sum, 30u);
  EXPECT_EQ(tally.wordGaps.count + tally.letterGaps.count + tally.spaces.count,
            0u);
  EXPECT_NEAR(MeasureFist(tally).seconds, Seconds(30 + 30), 1e-9);
}

}  // namespace
}  // namespace paxmere
