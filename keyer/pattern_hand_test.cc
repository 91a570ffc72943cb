#include "keyer/pattern_hand.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "keyer/keyer_testutil.h"

namespace paxmere {
namespace {

using S = KeyerState;

class Letters : public PatternQueue {
 public:
  explicit Letters(std::vector<std::string> patterns)
      : patterns_(patterns.begin(), patterns.end()) {}
  bool Next(std::string_view* pattern) override {
    if (patterns_.empty()) return false;
    current_ = patterns_.front();
    patterns_.pop_front();
    *pattern = current_;
    return true;
  }

 private:
  std::deque<std::string> patterns_;
  std::string current_;
};

// The keyer in state, in the trainer's own mode unless said.
KeyerRecord Seen(KeyerState state, KeyerMode mode = KeyerMode::Standard) {
  KeyerRecord keyer;
  keyer.state = state;
  keyer.mode = mode;
  return keyer;
}

// What the hand holds on each of a run of keyer states: "." the dot, "-"
// the dash, "_" nothing.
std::string Held(PatternHand& hand, Letters& letters,
                 const std::vector<KeyerState>& states) {
  std::string held;
  for (KeyerState state : states) {
    PaddleContacts c = hand.Step(Seen(state), letters);
    held += c.dot ? '.' : c.dash ? '-' : '_';
    EXPECT_FALSE(c.dot && c.dash);
  }
  return held;
}

TEST(PatternHandTest, HoldsEachElementUntilTheKeyerStartsIt) {
  PatternHand hand;
  Letters letters({".-"});
  // Held through a late start, let go for the whole mark, the dash closed
  // in the space and held until its mark starts.
  EXPECT_EQ(
      Held(hand, letters,
           {S::Idle, S::Idle, S::DotMark, S::DotMark, S::ElementSpace,
            S::ElementSpace, S::DashMark, S::ElementSpace, S::LetterWait}),
      "..__--___");
  EXPECT_EQ(hand.phase(), PatternHand::Phase::LetterEnd);
  EXPECT_EQ(Held(hand, letters, {S::WordWait}), "_");
  EXPECT_EQ(hand.phase(), PatternHand::Phase::Free);
}

TEST(PatternHandTest, LettersAndWordGapsWaitForTheKeyersEnds) {
  PatternHand hand;
  Letters letters({".", "", "-"});
  // Not while a letter keyed by someone else is open; E at once once it
  // ends; the word gap until Idle; T taken in the tick Idle is seen.
  EXPECT_EQ(Held(hand, letters,
                 {S::ElementSpace, S::LetterWait, S::WordWait, S::DotMark,
                  S::ElementSpace, S::LetterWait, S::WordWait, S::WordWait,
                  S::Idle, S::DashMark}),
            "__._____-_");
  EXPECT_EQ(hand.pattern(), "-");
  EXPECT_EQ(hand.phase(), PatternHand::Phase::MarkEnd);
}

TEST(PatternHandTest, NoticesTheOtherElementAndDrops) {
  PatternHand hand;
  Letters letters({"."});
  hand.Step(Seen(S::Idle), letters);
  hand.Step(Seen(S::DashMark), letters);
  EXPECT_TRUE(hand.wrongElement());
  EXPECT_EQ(hand.phase(), PatternHand::Phase::Close);
  EXPECT_EQ(hand.element(), 0u);
  hand.Drop();
  EXPECT_EQ(Held(hand, letters, {S::Idle}), "_") << "nothing left to key";
}

// The letters keyed by the hand on a running keyer, as the events read:
// "." and "-", "|" for LetterEnd, "/" for WordGap.
std::string Decoded(const std::vector<KeyerRig::Posted>& posted) {
  std::string text;
  for (const KeyerRig::Posted& p : posted) {
    text += p.event == Dot         ? '.'
            : p.event == Dash      ? '-'
            : p.event == LetterEnd ? '|'
                                   : '/';
  }
  return text;
}

// Whatever the mode, the hand keys the letters whole and apart, every mark
// a dot (17 ticks) or a dash (51) and every space within a letter 17.
TEST(PatternHandTest, KeysTheSameLettersInEveryMode) {
  for (int number = 0; number < kKeyerModes; ++number) {
    for (bool inverted : {false, true}) {
      KeyerMode mode = KeyerModeFromNumber(number);
      SCOPED_TRACE(testing::Message()
                   << "mode " << number << " inverted " << inverted);
      KeyerRig rig;
      SetKeyerMode(mode);
      if (inverted) ToggleInverted();
      PatternHand hand;
      Letters letters({".--.", ".-", "", ".-.", "..", "..."});
      rig.OnTick([&](uint64_t) {
        PaddleContacts wired =
            WiredContacts(hand.Step(KeyerSnapshot(), letters), inverted);
        rig.sim.SetContacts(wired.dot, wired.dash);
      });
      EXPECT_EQ(Decoded(rig.Run(1500)), ".--.|.-|/.-.|..|...|/");
      const auto& tones = rig.sim.tones();
      ASSERT_EQ(tones.size() % 2, 0u);
      for (size_t i = 0; i < tones.size(); i += 2) {
        uint64_t mark = tones[i + 1].tick - tones[i].tick;
        EXPECT_TRUE(mark == 17 || mark == 51) << "mark at " << tones[i].tick;
        if (i == 0) continue;
        uint64_t space = tones[i].tick - tones[i - 1].tick;
        EXPECT_TRUE(space == 17 || space > 34) << "space at " << tones[i].tick;
      }
    }
  }
}

TEST(PatternHandTest, AStraightKeyIsHeldOnItsOneContact) {
  PatternHand hand;
  Letters letters({"-"});
  KeyerRecord keyer = Seen(S::Idle, KeyerMode::StraightKey);
  keyer.dotTicks = 1;
  keyer.dashTicks = 3;
  std::string held;
  for (KeyerState state : {S::Idle, S::HandMark, S::HandMark, S::HandMark,
                           S::LetterWait, S::WordWait}) {
    keyer.state = state;
    PaddleContacts c = hand.Step(keyer, letters);
    held += c.dot ? '.' : c.dash ? '-' : '_';
  }
  // Closed before the mark and for its three ticks, then let go; the
  // letter is over for the hand after a letter gap of three dots, though
  // the keyer has ended it before.
  EXPECT_EQ(held, "...___");
  EXPECT_EQ(hand.phase(), PatternHand::Phase::LetterEnd);
  hand.Step(keyer, letters);
  EXPECT_EQ(hand.phase(), PatternHand::Phase::Free);
}

TEST(PatternHandTest, WiredContactsSwapWhenInverted) {
  PaddleContacts dot{true, false};
  EXPECT_EQ(WiredContacts(dot, false), dot);
  EXPECT_EQ(WiredContacts(dot, true), (PaddleContacts{false, true}));
}

}  // namespace
}  // namespace paxmere
