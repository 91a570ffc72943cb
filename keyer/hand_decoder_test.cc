#include "keyer/hand_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "keyer/keyer_testutil.h"
#include "keyer/length_classes.h"

namespace paxmere {
namespace {

// The keyer's dot at 100 characters a minute.
constexpr uint16_t kDot = 17;

// Marks and spaces, alternately, from a mark; then a silence long enough
// to end any letter and word.
void Feed(HandDecoder& decoder, const std::vector<uint32_t>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i % 2 == 0) decoder.Mark(runs[i]);
    if (i % 2 == 1) decoder.Space(runs[i]);
  }
  decoder.Space(100000);
}

// An even hand at dot ticks: "." and "-" with a dot's gap, " " a letter
// gap of three dots, "/" a word gap of seven.
void KeyEvenly(HandDecoder& decoder, std::string_view patterns, uint32_t dot) {
  for (size_t i = 0; i < patterns.size(); ++i) {
    char c = patterns[i];
    if (c == '.' || c == '-') {
      decoder.Mark(c == '.' ? dot : 3 * dot);
      bool inLetter = i + 1 < patterns.size() &&
                      (patterns[i + 1] == '.' || patterns[i + 1] == '-');
      if (inLetter) decoder.Space(dot);
    }
    if (c == ' ') decoder.Space(3 * dot);
    if (c == '/') decoder.Space(7 * dot);
  }
  decoder.Space(100000);
}

TEST(HandDecoderTest, DecidesFromTheKeyersSpeedBeforeItHasLearnt) {
  // At 100 a minute: a mark of up to 27 ticks is a dot, 1.6 dots is a
  // dash; a silence of 28 ticks ends a letter, one of 85 (five dots) the
  // word, as the keyer's own timing does.
  struct {
    std::vector<uint32_t> runs;
    const char* events;
  } cases[] = {
      {{1}, ".| "},
      {{27}, ".| "},
      {{28}, "-| "},
      {{17, 17, 51}, ".-| "},
      {{17, 27, 17}, "..| "},
      {{17, 28, 17}, ".|.| "},
      {{17, 84, 51}, ".|-| "},
      {{17, 85, 51}, ".| -| "},
      // The first letter of a poor fist at the set speed: a dot 40 % long,
      // a dash 40 % short and gaps stretched and shortened as much.
      {{24, 24, 31, 10, 24, 31, 31}, ".-.|-| "},
  };
  for (const auto& c : cases) {
    RecordedEvents sink;
    HandDecoder decoder(&sink, kDot);
    Feed(decoder, c.runs);
    EXPECT_EQ(sink.Text(), c.events) << testing::PrintToString(c.runs);
  }
}

TEST(HandDecoderTest, PostsAsSoonAsTheLengthDecides) {
  RecordedEvents sink;
  HandDecoder decoder(&sink, kDot);
  // The tick of the run in which each event came.
  std::vector<std::pair<int, std::string>> seen;
  auto run = [&](bool down, int ticks) {
    for (int t = 1; t <= ticks; ++t) {
      size_t before = sink.events.size();
      decoder.Tick(down);
      if (sink.events.size() != before) {
        seen.push_back({t, sink.Text().substr(before)});
      }
    }
  };
  run(false, 500);  // nothing to end before the first mark
  run(true, 51);    // a dash, as soon as it is too long for a dot
  run(false, 17);
  run(true, 17);  // a dot, when the mark ends
  run(false, 300);
  std::vector<std::pair<int, std::string>> expected = {
      {28, "-"}, {1, "."}, {28, "|"}, {85, " "}};
  EXPECT_EQ(seen, expected);
}

TEST(HandDecoderTest, TheKeyersOwnDotStaysADot) {
  // A bug's automatic dot, at a keyer speed far slower than the hand's.
  RecordedEvents sink;
  HandDecoder decoder(&sink, kDot);
  for (int t = 0; t < 60; ++t) decoder.Tick(true, true);
  for (int t = 0; t < 17; ++t) decoder.Tick(false);
  for (int t = 0; t < 60; ++t) decoder.Tick(true);
  for (int t = 0; t < 300; ++t) decoder.Tick(false);
  EXPECT_EQ(sink.Text(), ".-| ");
}

// Random hands, wild ones included, fed tick by tick and in whole runs.
TEST(HandDecoderTest, WholeRunsGiveTheTicksEventsInTheKeyersOrder) {
  std::mt19937 rng(3);
  for (int hand = 0; hand < 50; ++hand) {
    std::vector<uint32_t> runs;
    uint32_t scale = 1 + rng() % 60;
    for (int i = 0; i < 200; ++i) runs.push_back(1 + rng() % (scale * 8));
    uint16_t dot = static_cast<uint16_t>(1 + rng() % 60);
    RecordedEvents byTick, byRun;
    HandDecoder ticked(&byTick, dot), whole(&byRun, dot);
    for (size_t i = 0; i < runs.size(); ++i) {
      for (uint32_t t = 0; t < runs[i]; ++t) ticked.Tick(i % 2 == 0);
    }
    for (int t = 0; t < 5000; ++t) ticked.Tick(false);
    Feed(whole, runs);
    ASSERT_EQ(byTick.Text(), byRun.Text()) << "hand " << hand;

    // One or more elements, then a letter end; a word gap only right
    // after a letter end; every mark one element.
    std::string text = byRun.Text();
    int marks = static_cast<int>((runs.size() + 1) / 2);
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](char c) { return c == '.' || c == '-'; }),
              marks);
    char last = '|';
    for (char c : text) {
      if (c == '|') {
        EXPECT_TRUE(last == '.' || last == '-') << text;
      }
      if (c == ' ') {
        EXPECT_EQ(last, '|') << text;
      }
      last = c;
    }
    EXPECT_EQ(text.back(), ' ');
  }
}

TEST(HandDecoderTest, HeldKeyAndTouchTeachNothing) {
  RecordedEvents sink;
  HandDecoder decoder(&sink, kDot);
  KeyEvenly(decoder, ".--. .- .-. .. ...", 20);  // PARIS, a little slow
  uint32_t dot = decoder.dotLength(), dash = decoder.dashLength();
  uint32_t letterEnd = decoder.letterEndLength();
  sink.events.clear();
  decoder.Mark(5000);  // the key held down for 17 seconds
  decoder.Space(1000);
  decoder.Mark(1);  // a touch of the contact
  decoder.Space(1000);
  EXPECT_EQ(sink.Text(), "-| .| ");
  EXPECT_EQ(decoder.dotLength(), dot);
  EXPECT_EQ(decoder.dashLength(), dash);
  EXPECT_EQ(decoder.letterEndLength(), letterEnd);
  sink.events.clear();
  KeyEvenly(decoder, "- . ... -", 20);
  EXPECT_EQ(sink.Text(), "-|.|...|-| ");
}

TEST(HandDecoderTest, StartForgetsTheLastHand) {
  RecordedEvents sink;
  HandDecoder decoder(&sink, kDot);
  KeyEvenly(decoder, "-.-. --.- /-.-. --.-", 40);
  decoder.Mark(10);  // a mark under way is dropped with the rest
  decoder.Start(kDot);
  sink.events.clear();
  KeyEvenly(decoder, "-.-. --.-", kDot);
  EXPECT_EQ(sink.Text(), "-.-.|--.-| ");
  EXPECT_EQ(decoder.dotLength(), kDot * LengthClasses::kScale);
  EXPECT_EQ(decoder.wordEndLength(), 5 * kDot * LengthClasses::kScale);
}

TEST(LengthClassesTest, OneKindKeepsItsSideAndTheOtherItsProportion) {
  // Only dots (a run of E, I, S, H), longer than expected: they stay dots
  // at their own length, and a dash still counts as one.
  LengthClasses marks;
  marks.Reset(10, 30);
  const uint16_t dots[] = {14, 13, 12, 15, 14, 13, 12, 14};
  for (int i = 0; i < LengthClasses::kWindow; ++i) marks.Learn(dots[i % 8]);
  EXPECT_FALSE(marks.IsLong(15));
  EXPECT_TRUE(marks.IsLong(39));
  EXPECT_EQ(marks.shortMean(), 13.375 * 16);
  EXPECT_GE(marks.longMean(), 2 * marks.shortMean());
  // Two kinds twice as fast as expected are split anew.
  for (int i = 0; i < LengthClasses::kWindow; ++i) {
    marks.Learn(i % 3 == 0 ? 15 : 5);
  }
  EXPECT_FALSE(marks.IsLong(7));
  EXPECT_TRUE(marks.IsLong(9));
  EXPECT_EQ(marks.shortMean(), 5u * 16);
  EXPECT_EQ(marks.longMean(), 15u * 16);
}

}  // namespace
}  // namespace paxmere
