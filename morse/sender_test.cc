#include "morse/sender.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

// Whole ticks of a wait, computed here rather than through the keyer.
int Ticks(int ms) { return ms * 1000 / 3414; }

// The ticks a wait of ms can last with a jitter of tenths.
std::set<int> Jittered(int ms, int tenths) {
  std::set<int> ticks;
  for (int r = -tenths; r <= tenths; ++r) ticks.insert(Ticks(ms + ms / 10 * r));
  return ticks;
}

// Marks and gaps in ticks, alternately, from the recorded tone changes.
std::vector<int> Intervals(const std::vector<ToneChange>& tones) {
  std::vector<int> intervals;
  for (size_t i = 1; i < tones.size(); ++i) {
    intervals.push_back(tones[i].tick - tones[i - 1].tick);
  }
  return intervals;
}

class SenderTest : public testing::Test {
 protected:
  SenderTest() {
    ResetMorseModules();
    SetSenderStyle(100, 600, FistStyle::Electronic);
  }

  // Sends text and returns the ticks it took.
  int Send(const ShortString& text, bool final) {
    uint64_t start = sim.Now();
    SendText(text, final);
    return sim.Now() - start;
  }

  // The sent elements of an electronic run at 100: "." and "-", a blank
  // between letters and " / " for a word gap.
  std::string Played() {
    std::string played;
    std::vector<int> intervals = Intervals(sim.tones());
    for (size_t i = 0; i < intervals.size(); ++i) {
      if (i % 2 == 0) played += intervals[i] == 17 ? "." : "-";
      if (i % 2 == 1 && intervals[i] == 52) played += " ";
      if (i % 2 == 1 && intervals[i] == 52 + 123) played += " / ";
    }
    return played;
  }

  KeyerRig rig;
  SimPlatform& sim = rig.sim;
};

// What each fist sounds, in milliseconds at 100 characters a minute.
struct FistCase {
  FistStyle style;
  int dot, dash, dotDash, dotDot, dashDot, dashDash, letter, word;
  int jitterTenths;
};

const FistCase kFistsAt100[] = {
    {FistStyle::Electronic, 60, 180, 60, 60, 60, 60, 180, 420, 0},
    {FistStyle::Bug, 40, 270, 60, 30, 60, 90, 240, 420, 0},
    {FistStyle::StraightGood, 60, 180, 60, 60, 60, 60, 180, 420, 2},
    {FistStyle::StraightPoor, 60, 180, 60, 60, 60, 60, 180, 420, 4},
};

TEST_F(SenderTest, SpeedGivesTheUnit) {
  struct {
    int16_t speed;
    int dot, bugDash;
  } cases[] = {
      {350, 17, 76},
      {24, 250, 1125},
      // Below 24 the unit no longer fits 8 bits; it is held wider, so
      // three QRS from 50 (20 a minute) still send, slowly.
      {23, 260, 1170},
      {20, 300, 1350},
      // Nonsense speeds are bounded so that nothing divides by zero and
      // the word gap still fits a 16-bit wait.
      {2, 3000, 13500},
      {1, 3000, 13500},
      {0, 3000, 13500},
      {-40, 3000, 13500},
      {32767, 0, 0},
  };
  for (const auto& c : cases) {
    SetSenderStyle(c.speed, 800, FistStyle::Electronic);
    EXPECT_EQ(CurrentSenderTiming().dotLength, c.dot) << c.speed;
    EXPECT_EQ(CurrentSenderTiming().wordGap, c.dot * 7) << c.speed;
    SetSenderStyle(c.speed, 800, FistStyle::Bug);
    EXPECT_EQ(CurrentSenderTiming().dashLength, c.bugDash) << c.speed;
  }
  // An unknown style times like the electronic keyer: not the bug's
  // lengths, not a straight key's jitter.
  SetSenderStyle(100, 800, static_cast<FistStyle>(9));
  EXPECT_EQ(CurrentSenderTiming().dotLength, 60);
  EXPECT_EQ(CurrentSenderTiming().dashLength, 180);
  EXPECT_EQ(CurrentSenderTiming().jitterTenths, 0);
}

// Farnsworth spacing: the letters keep the character speed; the gaps
// between letters take 3 and the space after a word 7 of the 19 parts of
// the delay that brings a word of five letters down to the effective
// speed. The space after a word is the last letter's gap and the blank's,
// 7 units in all as the ARRL counts them: the blank is 4 units.
TEST_F(SenderTest, EffectiveSpeedStretchesOnlyTheGaps) {
  struct {
    int16_t speed, effective;
    int letterGap, wordGap;  // ms
  } cases[] = {
      // 20 words a minute sent at 10: 3000 ms more per word.
      {100, 50, 180 + 3000 * 3 / 19, 240 + 3000 * 4 / 19},
      {150, 100, 120 + 1000 * 3 / 19, 160 + 1000 * 4 / 19},
      {250, 5, 72 + 58800 * 3 / 19, 96 + 58800 * 4 / 19},
      // Off, or not below the character speed: the gaps as they were.
      {100, 0, 180, 420},
      {100, 100, 180, 420},
      {100, 120, 180, 420},
      {100, -5, 180, 420},
      // The longest gap a wait can take.
      {250, 1, 32767, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at " << c.effective);
    SetSenderStyle(c.speed, 800, FistStyle::Electronic);
    SenderTiming full = CurrentSenderTiming();
    SetSenderStyle(c.speed, 800, FistStyle::Electronic, c.effective);
    const SenderTiming& t = CurrentSenderTiming();
    EXPECT_EQ(t.letterGap, c.letterGap);
    EXPECT_EQ(t.wordGap, c.wordGap);
    EXPECT_EQ(t.dotLength, full.dotLength);
    EXPECT_EQ(t.dashLength, full.dashLength);
    EXPECT_EQ(t.dotDotGap, full.dotDotGap);
  }
}

// At an effective speed every word of five letters, its space included,
// takes 60000 / (effective / 5) ms, give or take the part of a tick that
// each of its waits may lose.
TEST_F(SenderTest, EffectiveSpeedGivesEveryWordTheEffectiveSpeedsTime) {
  struct {
    int16_t speed, effective;
  } cases[] = {{100, 50}, {100, 75}, {150, 100}, {250, 60}, {300, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " at " << c.effective);
    SetSenderStyle(c.speed, 600, FistStyle::Electronic, c.effective);
    sim.ClearRecords();
    Send("PARIS PARIS PARIS P", false);
    // PARIS keys 14 marks: the first of each word.
    const auto& tones = sim.tones();
    ASSERT_GE(tones.size(), 2u * 29);
    for (int word = 0; word < 2; ++word) {
      int64_t ticks =
          tones[2 * 14 * (word + 1)].tick - tones[2 * 14 * word].tick;
      // 18 waits and 14 marks a word, each up to a tick short.
      EXPECT_NEAR(ticks, Ticks(300000 / c.effective), 32);
      EXPECT_LE(ticks, Ticks(300000 / c.effective) + 1);
    }
  }
}

// Spaced by the PARIS standard, a blank is 4 units after the letter's 3,
// with or without an effective speed; the trainer's own spacing keeps 7.
TEST_F(SenderTest, ParisSpacingLeavesSevenUnitsAfterAWord) {
  SetSenderStyle(100, 800, FistStyle::Electronic, 0, WordSpacing::Paris);
  EXPECT_EQ(CurrentSenderTiming().letterGap, 180);
  EXPECT_EQ(CurrentSenderTiming().wordGap, 240);
  SetSenderStyle(100, 800, FistStyle::Electronic, 50, WordSpacing::Paris);
  EXPECT_EQ(CurrentSenderTiming().wordGap, 240 + 3000 * 4 / 19);
  SetSenderStyle(100, 800, FistStyle::Electronic, 0, WordSpacing::Trainer);
  EXPECT_EQ(CurrentSenderTiming().wordGap, 420);
}

TEST_F(SenderTest, EffectiveSpeedAddsTheWordDelayToEveryWord) {
  const ShortString text = "PARIS PARIS PARIS ";
  int full = Send(text, false);
  SetSenderStyle(100, 600, FistStyle::Electronic, 50);
  sim.ClearRecords();
  int slowed = Send(text, false);
  // Three words, 3000 ms each less the 3 units (180 ms) of the space that
  // the ARRL's word space does not count, give or take the part of a tick
  // that each of the 18 gaps may lose.
  EXPECT_NEAR(slowed - full, Ticks(3 * (3000 - 180)), 18);
  // The elements of the letters are as long as before.
  for (size_t i = 0; i < sim.tones().size(); i += 2) {
    int mark = sim.tones()[i + 1].tick - sim.tones()[i].tick;
    EXPECT_TRUE(mark == 17 || mark == 52) << mark;
  }
}

TEST_F(SenderTest, PlaysMarksAndGapsOnTickBoundaries) {
  // A, blank, B: the first tone waits for a tick boundary; the word gap
  // follows the letter gap of A.
  std::vector<ToneChange> tones = {
      {1, 600},   {18, 0},  {35, 600},  {87, 0},  {262, 600}, {314, 0},
      {331, 600}, {348, 0}, {365, 600}, {382, 0}, {399, 600}, {416, 0}};
  EXPECT_EQ(Send("A B", false), 416);
  EXPECT_EQ(sim.tones(), tones);
  sim.ClearRecords();
  EXPECT_EQ(Send("A B", true), 416 + 52);
  EXPECT_EQ(sim.toneSounding(), false);
}

TEST_F(SenderTest, EveryFistPlaysItsTicks) {
  sim.SetSeed(11);
  for (const FistCase& c : kFistsAt100) {
    SCOPED_TRACE(static_cast<int>(c.style));
    SetSenderStyle(100, 600, c.style);
    sim.ClearRecords();
    int total = Send("AM IN", false);
    int j = c.jitterTenths;
    std::set<int> wordEnd;
    for (int letter : Jittered(c.letter, j)) {
      for (int word : Jittered(c.word, j)) wordEnd.insert(letter + word);
    }
    const std::set<int> expected[] = {
        Jittered(c.dot, j),  Jittered(c.dotDash, j),   // A
        Jittered(c.dash, j), Jittered(c.letter, j),    //
        Jittered(c.dash, j), Jittered(c.dashDash, j),  // M
        Jittered(c.dash, j), wordEnd,                  //
        Jittered(c.dot, j),  Jittered(c.dotDot, j),    // I
        Jittered(c.dot, j),  Jittered(c.letter, j),    //
        Jittered(c.dash, j), Jittered(c.dashDot, j),   // N
        Jittered(c.dot, j),
    };
    std::vector<int> intervals = Intervals(sim.tones());
    ASSERT_EQ(intervals.size(), std::size(expected));
    for (size_t i = 0; i < intervals.size(); ++i) {
      EXPECT_TRUE(expected[i].count(intervals[i])) << i << ": " << intervals[i];
      EXPECT_EQ(sim.tones()[i].hz, i % 2 == 0 ? 600 : 0) << i;
    }
    EXPECT_EQ(sim.tones().front().tick, sim.Now() - total + 1);
    EXPECT_EQ(sim.tones().back().tick, sim.Now());
  }
}

TEST_F(SenderTest, StraightKeysVaryEveryWaitInTenths) {
  struct {
    FistStyle style;
    std::set<int> ticks;  // of a 60 ms wait
  } cases[] = {
      {FistStyle::Electronic, {17}},
      {FistStyle::Bug, {17}},
      {FistStyle::StraightGood, {14, 15, 17, 19, 21}},  // 48 to 72 ms
      {FistStyle::StraightPoor, {10, 12, 14, 15, 17, 19, 21, 22, 24}},
  };
  sim.SetSeed(5);
  for (const auto& c : cases) {
    SetSenderStyle(100, 600, c.style);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
      uint64_t start = sim.Now();
      WaitMs(60);
      seen.insert(sim.Now() - start);
    }
    EXPECT_EQ(seen, c.ticks) << static_cast<int>(c.style);
    // Too short to vary, or nothing to wait: back at once.
    for (int16_t ms : {2, 1, 0, -60}) {
      uint64_t start = sim.Now();
      WaitMs(ms);
      EXPECT_EQ(sim.Now(), start) << ms;
    }
  }
}

TEST_F(SenderTest, StretchedLongWaitDoesNotWrap) {
  SetSenderStyle(100, 600, FistStyle::StraightPoor);
  sim.SetSeed(3);
  for (int i = 0; i < 12; ++i) {
    uint64_t start = sim.Now();
    WaitMs(32000);
    int ticks = sim.Now() - start;
    EXPECT_GE(ticks, Ticks(32000 - 4 * 3200));
    EXPECT_LE(ticks, Ticks(32767));
  }
}

TEST_F(SenderTest, CharactersAreSentByTheirPatterns) {
  struct {
    const char* text;
    const char* played;
  } cases[] = {
      {"e", "."},         {"'", ".----."},
      {"\x82", "..--.."},  // no pattern: sent as '?'
      {"!", "..--.."},    {"a b", ".- / -..."},
      {"e   t", ". / -"},  // blanks in a row make one word gap
  };
  for (const auto& c : cases) {
    sim.ClearRecords();
    Send(c.text, false);
    EXPECT_EQ(Played(), c.played) << c.text;
  }
}

TEST_F(SenderTest, BlanksAloneAreOneWordGap) {
  EXPECT_EQ(Send("  ", true), 1 + 123);
  EXPECT_TRUE(sim.tones().empty());
  Send(" e", false);
  EXPECT_EQ(sim.tones().front().tick, sim.Now() - 17);
}

TEST_F(SenderTest, KeyingStopsPlaybackAfterTheCharacter) {
  // HELLO: H sounds from tick 1 to 119 and E from 172 to 188, followed by
  // its letter gap; the paddle is touched while E sounds.
  rig.HoldDot(175, 178);
  senderProgress.stopOnKeying = true;
  senderProgress.secondsLeft = 60;
  SendText("HELLO", true);
  int senderTones = 0;
  for (const ToneChange& change : sim.tones()) {
    if (change.hz == 600) ++senderTones;
  }
  EXPECT_EQ(senderTones, 4 + 1);  // H and E, nothing more
  EXPECT_TRUE(senderProgress.stopped);
  EXPECT_EQ(senderProgress.remainder, "LLO");
  EXPECT_EQ(PendingEvents(), 0);
  EXPECT_EQ(CurrentKeyerState(), KeyerState::Idle);

  // The rest goes on from there; an empty text leaves the result alone.
  SendText(senderProgress.remainder, true);
  EXPECT_FALSE(senderProgress.stopped);
  senderProgress.stopped = true;
  SendText("", true);
  EXPECT_TRUE(senderProgress.stopped);
  EXPECT_EQ(senderProgress.remainder, "LLO");
}

TEST_F(SenderTest, BreakKeyEndsAPlaybackAtOnce) {
  rig.OnTick([&](uint64_t tick) {
    if (tick == 100) sim.PressBreak();
  });
  bool returned = false;
  int code = sim.Run([&] {
    SendText("PARIS PARIS PARIS", true);
    returned = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(returned);
  EXPECT_EQ(sim.Now(), 100u);
}

TEST_F(SenderTest, StopsOnlyWhenAskedOrWhenTimeIsUp) {
  struct {
    bool stopOnKeying;
    int16_t secondsLeft;
    bool stopped;
    const char* remainder;
  } cases[] = {
      {false, 60, false, ""},
      {false, 0, false, ""},
      {true, 0, true, "ELLO"},  // time is up: after the first character
      {true, 60, true, "LLO"},
  };
  for (const auto& c : cases) {
    rig.HoldDot(sim.Now() + 175, sim.Now() + 178);
    senderProgress.stopOnKeying = c.stopOnKeying;
    senderProgress.secondsLeft = c.secondsLeft;
    senderProgress.remainder = "";
    SendText("HELLO", true);
    EXPECT_EQ(senderProgress.stopped, c.stopped);
    EXPECT_EQ(senderProgress.remainder, c.remainder);
    sim.Advance(300);  // past this case's touch of the paddle
    FlushEvents();
  }
}

// The text of a screen row from col on, as the cells hold it.
std::string ScreenText(int col, int row, int length) {
  std::string text;
  const uint8_t* video = Host().VideoMemory();
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(video[(row - 1) * 160 + (col - 1 + i) * 2]);
  }
  return text;
}

TEST_F(SenderTest, EchoWritesTheTextAsGiven) {
  SetTextWindow(1, 1, 80, 25);
  ClearWindow();
  senderProgress.echo = true;
  senderProgress.stopOnKeying = true;
  senderProgress.secondsLeft = 0;
  SendText("ab c", true);
  EXPECT_EQ(ScreenText(1, 1, 5), "a    ");
  SendText(senderProgress.remainder, true);
  EXPECT_EQ(ScreenText(1, 1, 5), "ab   ");
  senderProgress.stopOnKeying = false;
  SendText(senderProgress.remainder, true);
  EXPECT_EQ(ScreenText(1, 1, 5), "ab c ");
}

TEST_F(SenderTest, LiveDisplayShowsCountAndSecondsLeft) {
  SetColourScheme(true);
  senderProgress.liveDisplay = true;
  senderProgress.countColumn = 10;
  senderProgress.countRow = 5;
  senderProgress.timeColumn = 20;
  senderProgress.timeRow = 6;
  // Each case follows the one before on the same cells, so a shorter text
  // must clear what a longer one left. The countdown is sampled a tick
  // after it is set, at the character.
  struct {
    int32_t countBefore;
    int16_t seconds;
    const char* count;
    const char* time;
  } cases[] = {
      {6, 125, "   7 ", "2:04 "},
      {998, 602, " 999 ", "10:01"},
      {12344, 601, "12345", "10:00"},
      {32767, 600, "32768", "9:59 "},  // past what 16 bits would hold
  };
  for (const auto& c : cases) {
    senderProgress.charCount = c.countBefore;
    SetCountdownSeconds(c.seconds);
    SendText("e ", true);
    EXPECT_EQ(senderProgress.charCount, c.countBefore + 1);
    EXPECT_EQ(ScreenText(10, 5, 5), c.count);
    EXPECT_EQ(ScreenText(20, 6, 5), c.time);
    EXPECT_FALSE(senderProgress.countDirty);
    EXPECT_FALSE(senderProgress.timeDirty);
  }
  EXPECT_EQ(Host().VideoMemory()[(6 - 1) * 160 + 19 * 2 + 1],
            Colour(ColourRole::WindowText));
  SetCountdownTicks(0);
}

TEST_F(SenderTest, ResetTurnsThePlaybackFlagsOff) {
  senderProgress = {true, true, true, true, "rest"};
  senderProgress.charCount = 5;
  ResetSenderProgress();
  EXPECT_FALSE(senderProgress.stopOnKeying);
  EXPECT_FALSE(senderProgress.echo);
  EXPECT_FALSE(senderProgress.liveDisplay);
  EXPECT_TRUE(senderProgress.stopped);
  EXPECT_EQ(senderProgress.remainder, "rest");
  EXPECT_EQ(senderProgress.charCount, 5);
}

}  // namespace
}  // namespace paxmere
