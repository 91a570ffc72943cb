#include "platform/linux/keyboard_paddle.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/letter_keyer.h"

namespace paxmere {
namespace {

using Action = KeyEvent::Action;

KeyEvent Text(char32_t c) { return {.kind = KeyEvent::Kind::kText, .code = c}; }
KeyEvent Key(char32_t code, Action action = Action::kPress, int modifiers = 0,
             char32_t shifted = 0) {
  return {.kind = KeyEvent::Kind::kKey,
          .code = code,
          .shifted = shifted,
          .modifiers = modifiers,
          .action = action};
}

// Takes down what is typed; what becomes of it is the operator's business.
class TypedDown : public LetterKeyer {
 public:
  bool Type(char32_t c) override {
    typed += c;
    return true;
  }
  void Clear() override {}
  void DropTypedAhead() override {}
  bool Busy() const override { return !typed.empty(); }
  PaddleContacts Tick() override REQUIRES(tickExcluded) { return {}; }

  std::u32string typed;
};

// A terminal that agreed to send key reports, at nowMs.
class KeyboardPaddleTest : public ::testing::Test {
 protected:
  KeyboardPaddleTest() {
    keyboard.SetLetterKeyer(&typed);
    keyboard.TakeKeyReports(true);
  }

  void Handle(const KeyEvent& event) { keyboard.Handle(event, nowMs); }
  bool DotHeld() const { return keyboard.DotHeld(nowMs); }
  bool DashHeld() const { return keyboard.DashHeld(nowMs); }

  int64_t nowMs = 5000;
  TypedDown typed;
  KeyboardPaddle keyboard;
};

TEST_F(KeyboardPaddleTest, CtrlAndBracketsHoldTheContacts) {
  Handle(Key(kKeyLeftControl, Action::kPress, kModControl));
  EXPECT_TRUE(DotHeld());
  EXPECT_FALSE(DashHeld());
  Handle(Key('[', Action::kPress, kModControl));
  Handle(Key(kKeyLeftControl, Action::kRelease));
  EXPECT_TRUE(DotHeld()) << "'[' still holds it";
  Handle(Key('[', Action::kRelease));
  EXPECT_FALSE(DotHeld());

  Handle(Key(kKeyRightControl, Action::kPress, kModControl));
  Handle(Key(']', Action::kRepeat, kModControl));
  EXPECT_TRUE(DashHeld());
  Handle(Key(kKeyRightControl, Action::kRelease));
  Handle(Key(']', Action::kRelease));
  EXPECT_FALSE(DashHeld());
  EXPECT_FALSE(keyboard.KeyPressed()) << "paddle keys are no keystrokes";
  EXPECT_EQ(typed.typed, U"");
}

TEST_F(KeyboardPaddleTest, LosingFocusOpensTheContacts) {
  Handle(Key(kKeyLeftControl, Action::kPress, kModControl));
  Handle(Key(']', Action::kPress, kModControl));
  ASSERT_TRUE(DotHeld() && DashHeld());
  Handle({.kind = KeyEvent::Kind::kFocusOut});
  EXPECT_FALSE(DotHeld());
  EXPECT_FALSE(DashHeld());
}

TEST_F(KeyboardPaddleTest, BracketsOpenASecondAfterTheirLastReport) {
  constexpr int64_t kHold = KeyboardPaddle::kHoldWithoutReportMs;
  const int64_t pressed = nowMs;
  Handle(Key('['));
  Handle(Key(']'));
  nowMs = pressed + kHold - 1;
  EXPECT_TRUE(DotHeld());
  Handle(Key(']', Action::kRepeat));
  const int64_t repeated = nowMs;
  nowMs = pressed + kHold;
  EXPECT_FALSE(DotHeld()) << "no repeat came: the release was lost";
  EXPECT_TRUE(DashHeld()) << "the repeat keeps it held";
  nowMs = repeated + kHold - 1;
  EXPECT_TRUE(DashHeld());
  nowMs = repeated + kHold;
  EXPECT_FALSE(DashHeld());

  Handle(Key('[', Action::kRepeat));
  EXPECT_TRUE(DotHeld()) << "a repeat after all: the key is down";
  Handle(Key('[', Action::kRelease));
  EXPECT_FALSE(DotHeld());
}

// The Ctrl keys do not repeat: held on their own they hold for as long as
// the hand does, and another key reported without Ctrl lets them go.
TEST_F(KeyboardPaddleTest, CtrlKeysHoldUntilAReportWithoutCtrl) {
  Handle(Key(kKeyLeftControl, Action::kPress, kModControl));
  Handle(Key(kKeyRightControl, Action::kPress, kModControl));
  nowMs += 60 * 1000;
  EXPECT_TRUE(DotHeld() && DashHeld());
  Handle(Key('[', Action::kPress, kModControl));
  Handle(Key('[', Action::kRelease, kModControl));
  Handle(Key(57441, Action::kPress, kModControl | kModShift));
  EXPECT_TRUE(DotHeld() && DashHeld()) << "Ctrl is still down";

  Handle(Key(kKeyRightControl, Action::kRelease, kModControl));
  Handle(Key(']', Action::kPress));
  EXPECT_FALSE(DotHeld()) << "Left Ctrl lost its release";
  EXPECT_TRUE(DashHeld());
}

// Until the terminal agrees to report keys, a report is some sequence a
// paste or a confused terminal sent: it moves no contact and types
// nothing, and a press of it is a keystroke like any other sequence.
TEST(KeyboardPaddleTypedLettersTest, KeyReportsAreJustSequences) {
  TypedDown typed;
  KeyboardPaddle keyboard;
  keyboard.SetLetterKeyer(&typed);
  const KeyEvent releases[] = {Key(kKeyLeftControl, Action::kRelease),
                               Key(']', Action::kRelease)};
  for (const KeyEvent& event : releases) keyboard.Handle(event, 0);
  EXPECT_FALSE(keyboard.KeyPressed());
  const KeyEvent presses[] = {
      Key(kKeyLeftControl),
      Key(']', Action::kRepeat),
      Key(kKeyRightControl, Action::kPress, kModControl),
      Key('['),
      Key('k'),
      Key('c', Action::kPress, kModControl)};
  for (const KeyEvent& event : presses) keyboard.Handle(event, 0);
  EXPECT_FALSE(keyboard.DotHeld(0));
  EXPECT_FALSE(keyboard.DashHeld(0));
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_FALSE(keyboard.BreakFlag());
  EXPECT_EQ(typed.typed, U"");
}

TEST_F(KeyboardPaddleTest, CtrlCIsTheBreakKeyInBothProtocols) {
  Handle(Text(3));
  EXPECT_TRUE(keyboard.BreakFlag());
  keyboard.ClearBreakFlag();
  EXPECT_FALSE(keyboard.BreakFlag());
  Handle(Key('c', Action::kPress, kModControl));
  EXPECT_TRUE(keyboard.BreakFlag());
  EXPECT_EQ(typed.typed, U"");
}

TEST_F(KeyboardPaddleTest, TypedCharactersAreKeyedFromEitherProtocol) {
  Handle(Text('e'));
  Handle(Key('k'));
  Handle(Key('k', Action::kRelease));
  Handle(Key('/', Action::kPress, kModShift, '?'));
  Handle(Key('x', Action::kPress, kModControl));  // not typed
  Handle(Key('x', Action::kPress, kModAlt));      // nor this
  Handle(Key(57441));                             // Shift alone
  Handle(Text(' '));
  Handle(Text('\r'));
  Handle(Text('t'));
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(typed.typed, U"ek? \rt");
}

TEST_F(KeyboardPaddleTest, CursorKeysAndCtrlDTypeWhatTheMenusTake) {
  const KeyEvent down = {.kind = KeyEvent::Kind::kCursor, .code = 'B'};
  const KeyEvent up = {.kind = KeyEvent::Kind::kCursor, .code = 'A'};
  Handle(down);
  Handle({.kind = KeyEvent::Kind::kCursor,
          .code = 'B',
          .action = Action::kRepeat});
  Handle({.kind = KeyEvent::Kind::kCursor,
          .code = 'B',
          .action = Action::kRelease});
  Handle(up);
  Handle({.kind = KeyEvent::Kind::kCursor, .code = 'C'});  // Right: nothing
  Handle({.kind = KeyEvent::Kind::kCursor,
          .code = 'A',
          .modifiers = kModShift});  // nor Shift-Up
  Handle(Text(4));
  Handle(Key('d', Action::kPress, kModControl));
  Handle(Key(27));  // Escape as kitty reports it
  EXPECT_EQ(typed.typed, U"EET");
  EXPECT_TRUE(keyboard.KeyPressed());

  // Without the protocol the cursor keys type as well.
  TypedDown plain;
  KeyboardPaddle typedLetters;
  typedLetters.SetLetterKeyer(&plain);
  typedLetters.Handle(down, 0);
  typedLetters.Handle(up, 0);
  EXPECT_EQ(plain.typed, U"ET");
}

TEST_F(KeyboardPaddleTest, WhatCountsAsAKeystroke) {
  Handle(Key(57441));  // Shift alone
  Handle({.kind = KeyEvent::Kind::kDeviceReply});
  Handle({.kind = KeyEvent::Kind::kOther, .action = Action::kRelease});
  EXPECT_FALSE(keyboard.KeyPressed());
  Handle({.kind = KeyEvent::Kind::kOther});  // a function key
  EXPECT_TRUE(keyboard.KeyPressed());
}

}  // namespace
}  // namespace paxmere
