// The keyer's modes other than its own, from paddle timelines worked out
// by hand at 100 characters a minute: dot 17 ticks, dash 51, space 17, so
// that a dot started in tick 1 stops in tick 18 and the next element of
// the letter starts in tick 35; with nothing closed LetterEnd comes 34
// ticks after the last mark stopped and WordGap 51 ticks after that. In
// the hand-timed modes the decoder starts from the same speed: a mark is a
// dash from its 28th tick (1.6 dots) on, posted in that tick, and a dot
// when it stops; the silence ends the letter in its 28th tick, counting the
// one in which the mark stopped, and the word in its 85th, each a little
// earlier or later once the decoder has learnt from the marks before.

#include <gtest/gtest.h>

#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "keyer/keyer_testutil.h"

namespace paxmere {
namespace {

using Posted = KeyerRig::Posted;

using Press = KeyerRig::Press;

struct ModeCase {
  const char* name;
  KeyerMode mode;
  std::vector<Press> presses;
  std::vector<Posted> events;
};

std::vector<Posted> Keyed(KeyerMode mode, const std::vector<Press>& presses,
                          bool inverted = false) {
  KeyerRig rig;
  SetKeyerMode(mode);
  if (inverted) ToggleInverted();
  for (const Press& p : presses) rig.Hold(p);
  return rig.Run(300);
}

TEST(KeyerModesTest, LeversGiveTheElementsOfTheMode) {
  using M = KeyerMode;
  const ModeCase cases[] = {
      {"A: a squeeze alternates; released, the element under way ends it",
       M::IambicA,
       {{'.', 1, 120}, {'-', 1, 120}},
       {{1, Dot}, {35, Dash}, {103, Dot}, {154, LetterEnd}, {205, WordGap}}},
      {"B: the same squeeze gets one more, opposite element",
       M::IambicB,
       {{'.', 1, 120}, {'-', 1, 120}},
       {{1, Dot},
        {35, Dash},
        {103, Dot},
        {137, Dash},
        {222, LetterEnd},
        {273, WordGap}}},
      {"A: a squeeze within a dash, released before its end, adds nothing",
       M::IambicA,
       {{'-', 1, 60}, {'.', 40, 50}},
       {{1, Dash}, {86, LetterEnd}, {137, WordGap}}},
      {"B: the same squeeze adds a dot",
       M::IambicB,
       {{'-', 1, 60}, {'.', 40, 50}},
       {{1, Dash}, {69, Dot}, {120, LetterEnd}, {171, WordGap}}},
      {"B: a squeeze at the start of a letter, let go at once, gives A",
       M::IambicB,
       {{'.', 1, 2}, {'-', 1, 2}},
       {{1, Dot}, {35, Dash}, {120, LetterEnd}, {171, WordGap}}},
      {"A and B have no memory: a touch of the other lever in a mark is lost",
       M::IambicB,
       {{'.', 1, 1}, {'-', 5, 7}},
       {{1, Dot}, {52, LetterEnd}, {103, WordGap}}},
      {"B: one lever held repeats its element",
       M::IambicB,
       {{'.', 1, 40}},
       {{1, Dot}, {35, Dot}, {86, LetterEnd}, {137, WordGap}}},
      {"A: a lever closed in the letter's wait continues the letter",
       M::IambicA,
       {{'.', 1, 1}, {'-', 40, 40}},
       {{1, Dot}, {40, Dash}, {125, LetterEnd}, {176, WordGap}}},
      {"A: dash held, dot added: they alternate",
       M::IambicA,
       {{'-', 1, 130}, {'.', 40, 130}},
       {{1, Dash}, {69, Dot}, {103, Dash}, {188, LetterEnd}, {239, WordGap}}},
      {"Ultimatic: the same levers repeat the one closed last",
       M::Ultimatic,
       {{'-', 1, 130}, {'.', 40, 130}},
       {{1, Dash}, {69, Dot}, {103, Dot}, {154, LetterEnd}, {205, WordGap}}},
      {"Ultimatic: the later lever let go, the first one comes back",
       M::Ultimatic,
       {{'.', 1, 110}, {'-', 20, 60}},
       {{1, Dot}, {35, Dash}, {103, Dot}, {154, LetterEnd}, {205, WordGap}}},
      {"Ultimatic: both closed at once count the dot as the last",
       M::Ultimatic,
       {{'.', 1, 50}, {'-', 1, 50}},
       {{1, Dot}, {35, Dot}, {86, LetterEnd}, {137, WordGap}}},
      {"bug: the dot lever held gives automatic dots",
       M::Bug,
       {{'.', 1, 40}},
       {{18, Dot}, {52, Dot}, {79, LetterEnd}, {136, WordGap}}},
      {"bug: the dash lever sounds as long as it is held",
       M::Bug,
       {{'-', 1, 60}},
       {{28, Dash}, {88, LetterEnd}, {146, WordGap}}},
      {"bug: a short touch of the dash lever is a dot",
       M::Bug,
       {{'-', 1, 10}},
       {{11, Dot}, {37, LetterEnd}, {95, WordGap}}},
      {"bug: the dash lever sounds at once in the automatic dot's space",
       M::Bug,
       {{'.', 1, 1}, {'-', 25, 80}},
       {{18, Dot}, {52, Dash}, {108, LetterEnd}, {166, WordGap}}},
      {"bug: the dash lever closed in an automatic dot makes it a dash",
       M::Bug,
       {{'.', 1, 1}, {'-', 5, 40}},
       {{28, Dash}, {68, LetterEnd}, {125, WordGap}}},
      {"bug: the dot lever waits for a full space after the dash lever",
       M::Bug,
       {{'-', 1, 50}, {'.', 40, 80}},
       {{28, Dash}, {85, Dot}, {112, LetterEnd}, {169, WordGap}}},
      {"bug: the dot lever let go before that space ends keys nothing",
       M::Bug,
       {{'-', 1, 50}, {'.', 40, 60}},
       {{28, Dash}, {78, LetterEnd}, {135, WordGap}}},
      {"straight key: the dot line's marks, dot and dash by length",
       M::StraightKey,
       {{'.', 1, 17}, {'.', 35, 85}},
       {{18, Dot}, {62, Dash}, {113, LetterEnd}, {170, WordGap}}},
      {"straight key: a silence of more than a dot and a half ends the letter",
       M::StraightKey,
       {{'.', 1, 17}, {'.', 60, 76}},
       {{18, Dot},
        {45, LetterEnd},
        {77, Dot},
        {104, LetterEnd},
        {160, WordGap}}},
      {"straight key: the dash line keys nothing",
       M::StraightKey,
       {{'-', 1, 50}},
       {}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Keyed(c.mode, c.presses), c.events);
  }
}

TEST(KeyerModesTest, StraightKeyTakesTheLineTheConnectionNames) {
  EXPECT_EQ(Keyed(KeyerMode::StraightKey, {{'-', 1, 17}}, /*inverted=*/true),
            (std::vector<Posted>{{18, Dot}, {45, LetterEnd}, {102, WordGap}}));
  EXPECT_EQ(Keyed(KeyerMode::StraightKey, {{'.', 1, 17}}, /*inverted=*/true),
            std::vector<Posted>{});
}

TEST(KeyerModesTest, ToneAndKeyingLineFollowAHandTimedContact) {
  for (KeyerMode mode : {KeyerMode::StraightKey, KeyerMode::Bug}) {
    SCOPED_TRACE(static_cast<int>(mode));
    KeyerRig rig;
    SetKeyerMode(mode);
    if (mode == KeyerMode::Bug) {
      rig.HoldDash(5, 9);
    } else {
      rig.HoldDot(5, 9);
    }
    rig.Run(20);
    EXPECT_EQ(rig.sim.tones(),
              (std::vector<ToneChange>{{5, 800}, {10, 0}}));
    EXPECT_EQ(rig.sim.keying(),
              (std::vector<SimPlatform::KeyingChange>{{5, true}, {10, false}}));
  }
}

// A mode chosen in the middle of a letter waits for the keyer's rest: the
// letter ends as it began, and the next one is keyed in the new mode.
TEST(KeyerModesTest, ANewModeIsTakenUpAtRest) {
  KeyerRig rig;
  rig.HoldDot(1, 1);
  rig.HoldDot(110, 120);
  rig.OnTick([](uint64_t tick) {
    if (tick == 5) SetKeyerMode(KeyerMode::StraightKey);
  });
  std::vector<Posted> events = rig.Run(200);
  EXPECT_EQ(events, (std::vector<Posted>{{1, Dot},
                                         {52, LetterEnd},
                                         {103, WordGap},
                                         {121, Dot},
                                         {147, LetterEnd}}));
  std::vector<ToneChange> tones = {
      {1, 800}, {18, 0}, {110, 800}, {121, 0}};
  EXPECT_EQ(rig.sim.tones(), tones);
  EXPECT_EQ(KeyerSnapshot().mode, KeyerMode::StraightKey);
}

// Each mode starts from nothing the one before left: after the lever
// modes, whose elements leave the own keyer's sampling off, the trainer's
// own keyer still reads the paddle.
TEST(KeyerModesTest, EveryModeFollowsAnyOther) {
  for (int before = 0; before < kKeyerModes; ++before) {
    for (int after = 0; after < kKeyerModes; ++after) {
      SCOPED_TRACE(testing::Message() << before << " then " << after);
      KeyerRig rig;
      SetKeyerMode(KeyerModeFromNumber(before));
      rig.HoldDot(1, 17);
      rig.HoldDot(301, 317);
      rig.OnTick([after](uint64_t tick) {
        if (tick == 200) SetKeyerMode(KeyerModeFromNumber(after));
      });
      bool handTimed = HandTimed(KeyerModeFromNumber(after));
      std::vector<Posted> events = rig.Run(500);
      ASSERT_FALSE(events.empty());
      std::vector<Posted> second(events.end() - 3, events.end());
      EXPECT_EQ(second,
                (std::vector<Posted>{{handTimed ? 318u : 301u, Dot},
                                     {handTimed ? 345u : 352u, LetterEnd},
                                     {handTimed ? 402u : 403u, WordGap}}));
    }
  }
}

// The ticks in which the letter's and the word's waits end read the levers
// like every other. After a dot keyed in tick 1 the letter's wait runs
// from tick 35 to tick 52, in which LetterEnd is posted, and the word's
// from 53 to 103, in which WordGap is: a one-tick tap of either lever in
// any of these ticks, or in tick 104 at rest, starts its element in that
// very tick. The bug's dash lever is a straight key: it sounds the moment
// it closes, an automatic dot's mark or space cut short, and the dots of
// a dot lever held through it resume a full space (17 ticks) after it
// opens. One row a timeline: the mode, the levers closed (from tick, to
// tick), and every mark that sounds (its first tick and its length).
struct Mark {
  uint64_t start, ticks;
  bool operator==(const Mark&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Mark& m) {
    return out << m.ticks << " ticks from " << m.start;
  }
};

struct Timeline {
  KeyerMode mode;
  std::vector<Press> presses;
  std::vector<Mark> marks;
};

// The marks the keyer sounded, from the tones it switched.
std::vector<Mark> Marks(const SimPlatform& sim) {
  std::vector<Mark> marks;
  const auto& tones = sim.tones();
  for (size_t i = 0; i + 1 < tones.size(); i += 2) {
    marks.push_back({tones[i].tick, tones[i + 1].tick - tones[i].tick});
  }
  return marks;
}

std::vector<Mark> Sounded(KeyerMode mode, const std::vector<Press>& presses,
                          std::vector<Posted>* events = nullptr) {
  KeyerRig rig;
  SetKeyerMode(mode);
  for (const Press& p : presses) rig.Hold(p);
  std::vector<Posted> posted = rig.Run(400);
  if (events) *events = posted;
  return Marks(rig.sim);
}

TEST(KeyerModesTest, EveryTickOfTheLettersAndTheWordsWaitReadsTheLevers) {
  using M = KeyerMode;
  // The first tick of the letter's wait, the tick it ends in, the first
  // of the word's wait, the tick it ends in, and rest; a dot 17 ticks, a
  // dash 51.
  const Timeline table[] = {
      {M::IambicA, {{'.', 1, 1}, {'.', 35, 35}}, {{1, 17}, {35, 17}}},
      {M::IambicA, {{'.', 1, 1}, {'-', 35, 35}}, {{1, 17}, {35, 51}}},
      {M::IambicA, {{'.', 1, 1}, {'.', 52, 52}}, {{1, 17}, {52, 17}}},
      {M::IambicA, {{'.', 1, 1}, {'-', 52, 52}}, {{1, 17}, {52, 51}}},
      {M::IambicA, {{'.', 1, 1}, {'.', 53, 53}}, {{1, 17}, {53, 17}}},
      {M::IambicA, {{'.', 1, 1}, {'-', 103, 103}}, {{1, 17}, {103, 51}}},
      {M::IambicA, {{'.', 1, 1}, {'.', 103, 103}}, {{1, 17}, {103, 17}}},
      {M::IambicA, {{'.', 1, 1}, {'.', 104, 104}}, {{1, 17}, {104, 17}}},
      {M::IambicB, {{'.', 1, 1}, {'.', 52, 52}}, {{1, 17}, {52, 17}}},
      {M::IambicB, {{'.', 1, 1}, {'-', 52, 52}}, {{1, 17}, {52, 51}}},
      {M::IambicB, {{'.', 1, 1}, {'.', 103, 103}}, {{1, 17}, {103, 17}}},
      {M::IambicB, {{'.', 1, 1}, {'-', 103, 103}}, {{1, 17}, {103, 51}}},
      {M::Ultimatic, {{'.', 1, 1}, {'.', 52, 52}}, {{1, 17}, {52, 17}}},
      {M::Ultimatic, {{'.', 1, 1}, {'-', 52, 52}}, {{1, 17}, {52, 51}}},
      {M::Ultimatic, {{'.', 1, 1}, {'.', 103, 103}}, {{1, 17}, {103, 17}}},
      {M::Ultimatic, {{'.', 1, 1}, {'-', 103, 103}}, {{1, 17}, {103, 51}}},
      // The bug: the dash lever closed in an automatic dot's mark carries
      // the mark on as long as it is held; closed in the dot's space, it
      // sounds at once, 37 ms (11 ticks) as well as 51 ms (15 ticks).
      {M::Bug, {{'.', 1, 1}, {'-', 5, 40}}, {{1, 40}}},
      {M::Bug, {{'.', 1, 1}, {'-', 20, 30}}, {{1, 17}, {20, 11}}},
      {M::Bug, {{'.', 1, 1}, {'-', 20, 34}}, {{1, 17}, {20, 15}}},
      {M::Bug, {{'.', 1, 1}, {'-', 34, 34}}, {{1, 17}, {34, 1}}},
      {M::Bug, {{'.', 1, 1}, {'-', 52, 52}}, {{1, 17}, {52, 1}}},
      // Dots held through a dash stop while it is held and resume a full
      // space after it opens.
      {M::Bug,
       {{'.', 1, 105}, {'-', 25, 50}},
       {{1, 17}, {25, 26}, {68, 17}, {102, 17}}},
      {M::Bug, {{'.', 1, 50}, {'-', 10, 30}}, {{1, 30}, {48, 17}}},
      // A straight key follows its contact to the tick.
      {M::StraightKey, {{'.', 1, 1}, {'.', 3, 9}}, {{1, 1}, {3, 7}}},
  };
  for (const Timeline& row : table) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << static_cast<int>(row.mode) << ", "
                 << testing::PrintToString(row.marks));
    EXPECT_EQ(Sounded(row.mode, row.presses), row.marks);
  }
  // Every tick of both waits, in every lever mode, with the events: the
  // element starts in the tick of its tap; from the letter's end on it
  // begins the next letter (LetterEnd first), from the word's end on the
  // next word (WordGap first).
  for (M mode : {M::IambicA, M::IambicB, M::Ultimatic}) {
    for (char lever : {'.', '-'}) {
      for (uint64_t tick = 35; tick <= 104; ++tick) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(mode) << ", lever " << lever
                     << " in tick " << tick);
        std::vector<Posted> events;
        std::vector<Mark> marks =
            Sounded(mode, {{'.', 1, 1}, {lever, tick, tick}}, &events);
        ASSERT_GE(marks.size(), 2u);
        EXPECT_EQ(marks[1], (Mark{tick, lever == '.' ? 17u : 51u}));
        std::vector<Posted> want = {{1, Dot}};
        if (tick >= 52) want.push_back({52, LetterEnd});
        if (tick >= 103) want.push_back({103, WordGap});
        want.push_back({tick, lever == '.' ? Dot : Dash});
        ASSERT_GE(events.size(), want.size());
        EXPECT_EQ(
            std::vector<Posted>(events.begin(), events.begin() + want.size()),
            want);
      }
    }
  }
}

// Two levers closed a tick apart as a wait ends: the one closed first is
// sent first, whichever tick of the wait it is.
TEST(KeyerModesTest, TheLeverClosedFirstAsAWaitEndsIsSentFirst) {
  for (KeyerMode mode :
       {KeyerMode::IambicA, KeyerMode::IambicB, KeyerMode::Ultimatic}) {
    for (uint64_t tick : {51u, 52u, 102u, 103u}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode)
                                      << ", dash in tick " << tick);
      KeyerRig rig;
      SetKeyerMode(mode);
      rig.HoldDot(1, 1);
      rig.HoldDash(tick, tick + 10);
      rig.HoldDot(tick + 1, tick + 10);
      std::vector<Posted> events = rig.Run(400);
      std::vector<Posted> elements;
      for (const Posted& p : events) {
        if (p.event == Dot || p.event == Dash) elements.push_back(p);
      }
      ASSERT_GE(elements.size(), 2u);
      EXPECT_EQ(elements[1], (Posted{tick, Dash}));
    }
  }
}

// The trainer's own keyer keeps its timing: a tap in the tick
// the letter's wait ends is latched and starts its element in the next.
TEST(KeyerModesTest, TheTrainersOwnKeyerStartsAfterTheWaitsLastTick) {
  KeyerRig rig;
  rig.HoldDot(1, 1);
  rig.HoldDot(52, 52);
  EXPECT_EQ(rig.Run(200), (std::vector<Posted>{{1, Dot},
                                               {52, LetterEnd},
                                               {53, Dot},
                                               {104, LetterEnd},
                                               {155, WordGap}}));
}

TEST(KeyerModesTest, NumbersOutsideTheModesGiveTheTrainersOwn) {
  EXPECT_EQ(KeyerModeFromNumber(0), KeyerMode::Standard);
  EXPECT_EQ(KeyerModeFromNumber(3), KeyerMode::Ultimatic);
  EXPECT_EQ(KeyerModeFromNumber(5), KeyerMode::StraightKey);
  for (int number : {-1, 6, 255, 32767}) {
    EXPECT_EQ(KeyerModeFromNumber(number), KeyerMode::Standard) << number;
  }
}

}  // namespace
}  // namespace paxmere
