/*
 * Feeds encoded page events to a fresh WebKeyboard in each case and checks the contacts, the flags
 * and the characters passed on.
 */
#include "platform/web/web_keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace paxmere {
namespace {

// Packs an event the way Handle takes it apart: kTyped with 'e' (0x65) becomes 0x03000065. The
// value must be non-negative and below 1 << 24, or it would spill into the kind.
int32_t Event(WebKeyboard::Kind kind, int32_t value = 0) {
  return (static_cast<int32_t>(kind) << 24) | value;
}

// Records what Type receives; the other overrides do nothing and are there so that the class can
// be instantiated.
class RecordingKeyer : public LetterKeyer {
 public:
  bool Type(char32_t c) override {
    // Narrowing to char loses nothing for the ASCII codes sent here.
    typed += static_cast<char>(c);
    return true;
  }
  void Clear() override {}
  void DropTypedAhead() override {}
  bool Busy() const override { return false; }
  PaddleContacts Tick() override REQUIRES(tickExcluded) { return {}; }

  std::string typed;
};

TEST(WebKeyboardTest, EachLeverHoldsItsContactFromDownToUp) {
  struct Case {
    int lever;
    bool dot;
  } cases[] = {{WebKeyboard::kLeftCtrl, true},
               {WebKeyboard::kOpen, true},
               {WebKeyboard::kRightCtrl, false},
               {WebKeyboard::kClose, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lever);
    WebKeyboard keyboard;
    keyboard.Handle(Event(WebKeyboard::kLeverDown, c.lever));
    EXPECT_EQ(keyboard.DotHeld(), c.dot);
    // A lever closes one contact only, so the other must still read open.
    EXPECT_EQ(keyboard.DashHeld(), !c.dot);
    keyboard.Handle(Event(WebKeyboard::kLeverUp, c.lever));
    EXPECT_FALSE(keyboard.DotHeld());
    EXPECT_FALSE(keyboard.DashHeld());
  }
}

TEST(WebKeyboardTest, BothLeversSqueezeAndOneKeyOfAContactKeepsItClosed) {
  WebKeyboard keyboard;
  keyboard.Handle(Event(WebKeyboard::kLeverDown, WebKeyboard::kLeftCtrl));
  keyboard.Handle(Event(WebKeyboard::kLeverDown, WebKeyboard::kOpen));
  keyboard.Handle(Event(WebKeyboard::kLeverDown, WebKeyboard::kRightCtrl));
  EXPECT_TRUE(keyboard.DotHeld());
  EXPECT_TRUE(keyboard.DashHeld());
  // The held bits go from 0x07 to 0x06, and the dot's mask 0x03 still finds the bit of '['.
  keyboard.Handle(Event(WebKeyboard::kLeverUp, WebKeyboard::kLeftCtrl));
  EXPECT_TRUE(keyboard.DotHeld()) << "'[' still holds the dot";
}

TEST(WebKeyboardTest, FocusLossOpensEveryLeverAndAKeyWithoutCtrlTheCtrlOnes) {
  WebKeyboard keyboard;
  keyboard.Handle(Event(WebKeyboard::kLeverDown, WebKeyboard::kLeftCtrl));
  keyboard.Handle(Event(WebKeyboard::kLeverDown, WebKeyboard::kClose));
  // Left Ctrl and ']' are bits 0 and 3, so 0x09 becomes 0x08 here.
  keyboard.Handle(Event(WebKeyboard::kOtherKey));
  EXPECT_FALSE(keyboard.DotHeld()) << "a Ctrl lever whose release was lost";
  EXPECT_TRUE(keyboard.DashHeld()) << "']' is held by its own key";
  keyboard.Handle(Event(WebKeyboard::kFocusLost));
  EXPECT_FALSE(keyboard.DashHeld());
}

TEST(WebKeyboardTest, TypedCharactersGoToTheLetterKeyerAndCountAsKeys) {
  WebKeyboard keyboard;
  RecordingKeyer keyer;
  keyboard.SetLetterKeyer(&keyer);
  EXPECT_FALSE(keyboard.KeyPressed());
  keyboard.Handle(Event(WebKeyboard::kTyped, 'e'));
  // 8 is backspace: control codes reach the keyer just as letters do.
  keyboard.Handle(Event(WebKeyboard::kTyped, 8));
  EXPECT_EQ(keyer.typed, "e\b");
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_FALSE(keyboard.DotHeld());
}

TEST(WebKeyboardTest, BreakIsHeldUntilCleared) {
  WebKeyboard keyboard;
  keyboard.Handle(Event(WebKeyboard::kBreak));
  EXPECT_TRUE(keyboard.BreakFlag());
  EXPECT_FALSE(keyboard.KeyPressed());
  keyboard.ClearBreakFlag();
  EXPECT_FALSE(keyboard.BreakFlag());
}

TEST(WebKeyboardTest, AnUnknownEventOrLeverChangesNothing) {
  WebKeyboard keyboard;
  // 4 is one past kClose, the last lever.
  keyboard.Handle(Event(WebKeyboard::kLeverDown, 4));
  // 99 leaves the sign bit clear, so the shift in Handle gives 99 back and the switch takes its
  // default.
  keyboard.Handle(Event(static_cast<WebKeyboard::Kind>(99), 1));
  EXPECT_FALSE(keyboard.DotHeld());
  EXPECT_FALSE(keyboard.DashHeld());
  EXPECT_FALSE(keyboard.KeyPressed());
  EXPECT_FALSE(keyboard.BreakFlag());
}

}  // namespace
}  // namespace paxmere
