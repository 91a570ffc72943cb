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
  bool Busy() const override { return !typed.empty(); }
  PaddleContacts Tick() override { return {}; }

  std::u32string typed;
};

class KeyboardPaddleTest : public ::testing::Test {
 protected:
  KeyboardPaddleTest() { keyboard.SetLetterKeyer(&typed); }

  TypedDown typed;
  KeyboardPaddle keyboard;
};

TEST_F(KeyboardPaddleTest, CtrlAndBracketsHoldTheContacts) {
  keyboard.Handle(Key(kKeyLeftControl, Action::kPress, kModControl));
  EXPECT_TRUE(keyboard.DotHeld());
  EXPECT_FALSE(keyboard.DashHeld());
  keyboard.Handle(Key('['));
  keyboard.Handle(Key(kKeyLeftControl, Action::kRelease));
  EXPECT_TRUE(keyboard.DotHeld()) << "'[' still holds it";
  keyboard.Handle(Key('[', Action::kRelease));
  EXPECT_FALSE(keyboard.DotHeld());

  keyboard.Handle(Key(kKeyRightControl));
  keyboard.Handle(Key(']', Action::kRepeat));
  EXPECT_TRUE(keyboard.DashHeld());
  keyboard.Handle(Key(kKeyRightControl, Action::kRelease));
  keyboard.Handle(Key(']', Action::kRelease));
  EXPECT_FALSE(keyboard.DashHeld());
  EXPECT_FALSE(keyboard.KeyPressed()) << "paddle keys are no keystrokes";
  EXPECT_EQ(typed.typed, U"");
}

TEST_F(KeyboardPaddleTest, LosingFocusOpensTheContacts) {
  keyboard.Handle(Key(kKeyLeftControl));
  keyboard.Handle(Key(']'));
  keyboard.Handle({.kind = KeyEvent::Kind::kFocusOut});
  EXPECT_FALSE(keyboard.DotHeld());
  EXPECT_FALSE(keyboard.DashHeld());
}

TEST_F(KeyboardPaddleTest, CtrlCIsTheBreakKeyInBothProtocols) {
  keyboard.Handle(Text(3));
  EXPECT_TRUE(keyboard.BreakFlag());
  keyboard.ClearBreakFlag();
  EXPECT_FALSE(keyboard.BreakFlag());
  keyboard.Handle(Key('c', Action::kPress, kModControl));
  EXPECT_TRUE(keyboard.BreakFlag());
  EXPECT_EQ(typed.typed, U"");
}

TEST_F(KeyboardPaddleTest, TypedCharactersAreKeyedFromEitherProtocol) {
  keyboard.Handle(Text('e'));
  keyboard.Handle(Key('k'));
  keyboard.Handle(Key('k', Action::kRelease));
  keyboard.Handle(Key('/', Action::kPress, kModShift, '?'));
  keyboard.Handle(Key('x', Action::kPress, kModControl));  // not typed
  keyboard.Handle(Key('x', Action::kPress, kModAlt));      // nor this
  keyboard.Handle(Key(57441));                             // Shift alone
  keyboard.Handle(Text(' '));
  keyboard.Handle(Text('\r'));
  keyboard.Handle(Text('t'));
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(typed.typed, U"ek? \rt");
}

TEST_F(KeyboardPaddleTest, WhatCountsAsAKeystroke) {
  keyboard.Handle(Key(57441));  // Shift alone
  keyboard.Handle({.kind = KeyEvent::Kind::kDeviceReply});
  keyboard.Handle({.kind = KeyEvent::Kind::kOther, .action = Action::kRelease});
  EXPECT_FALSE(keyboard.KeyPressed());
  keyboard.Handle({.kind = KeyEvent::Kind::kOther});  // a cursor key
  EXPECT_TRUE(keyboard.KeyPressed());
}

}  // namespace
}  // namespace paxmere
