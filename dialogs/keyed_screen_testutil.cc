/*
 * Plays queued letters, rests and looks into a simulated paddle, one tick at a time. Each tick
 * calls Step, which consults the script only while the hand is free, lets the hand answer the
 * keyer's state and sets the paddle contacts to match. Typing only fills script_; the keying
 * happens while the code under test lets ticks pass.
 */
#include "dialogs/keyed_screen_testutil.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen.h"
#include "console/screen_testutil.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "morse/morse_code.h"
#include "morse/morse_testutil.h"

namespace paxmere {

// Hands the next letter of the script to the hand.
class KeyedScreen::Letters : public PatternQueue {
 public:
  explicit Letters(KeyedScreen* screen) : screen_(screen) {}
  bool Next(std::string_view* pattern) override {
    std::deque<Letter>& script = screen_->script_;
    if (script.empty() || script.front().pattern.empty()) return false;
    // *pattern is only a view, so the text moves to keying_ before its queue entry is popped and
    // stays there while the hand keys it.
    screen_->keying_ = std::move(script.front().pattern);
    script.pop_front();
    *pattern = screen_->keying_;
    return true;
  }

 private:
  KeyedScreen* screen_;
};

KeyedScreen::KeyedScreen() {
  ResetMorseModules();
  TextAttribute = Colour(ColourRole::WindowText);
  InstallKeyer();
  ApplyKeyerSettings(100, 800, 3000, 1000);
  sim.SetOperator([this](uint64_t) { Step(); });
}

KeyedScreen::~KeyedScreen() {
  // The operator calls back into this object, so it is detached before the keyer and the members
  // go.
  sim.SetOperator(nullptr);
  RemoveKeyer();
}

void KeyedScreen::Type(std::string_view letters) {
  for (char c : letters) {
    if (c == kErase) {
      KeyPattern("......");
    } else {
      KeyText(std::string_view(&c, 1));
    }
  }
}

void KeyedScreen::KeyText(std::string_view text) {
  if (const char* pattern = PatternOfText(text)) {
    KeyPattern(pattern);
    return;
  }
  ADD_FAILURE() << "no Morse code for \"" << text << "\"";
}

uint8_t KeyedScreen::Char(int col, int row) { return CharAt(col, row); }

uint8_t KeyedScreen::Attr(int col, int row) { return AttrAt(col, row); }

std::string KeyedScreen::Text(int col, int row, int length) {
  return RowText(row, col, col + length - 1);
}

std::string KeyedScreen::Screen() {
  return std::string(reinterpret_cast<const char*>(sim.VideoMemory()),
                     kVideoBytes);
}

void KeyedScreen::Step() {
  if (hand_.phase() == PatternHand::Phase::Free && !RestsAndLooks()) return;
  Letters letters(this);
  PaddleContacts wired =
      WiredContacts(hand_.Step(KeyerSnapshot(), letters), KeyerInverted());
  sim.SetContacts(wired.dot, wired.dash);
}

bool KeyedScreen::RestsAndLooks() {
  if (script_.empty()) {
    // Testing for equality reports the failure and presses break once, not on each later tick.
    if (++starved_ == kStarvedTicks) {
      ADD_FAILURE() << "the screen waited for more than was keyed";
      sim.PressBreak();
    }
    return false;
  }
  starved_ = 0;
  Letter& next = script_.front();
  if (next.look) {
    // Moved out and popped before the call, so the function outlives its queue entry and may queue
    // more itself.
    std::function<void()> look = std::move(next.look);
    script_.pop_front();
    look();
    return false;
  }
  if (next.pattern.empty()) {
    // A rest of 3 is popped on its third tick. The test for 0 comes first because decrementing an
    // unsigned 0 would wrap to a huge rest.
    if (next.rest == 0 || --next.rest == 0) script_.pop_front();
    return false;
  }
  return true;
}

}  // namespace paxmere
