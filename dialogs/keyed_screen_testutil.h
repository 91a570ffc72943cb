// For the tests of the screens worked with the paddle (menus, editor,
// message box, file selector): a simulated machine with the keyer installed,
// the English texts, the colour scheme and the decoding tree, and a paddle
// that keys queued letters while the code under test waits for them. The
// paddle waits for the keyer to start each element before releasing it and
// for each letter's end before keying the next, so every letter arrives
// whole at any keyer speed.

#ifndef PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_
#define PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "keyer/keying_hand.h"
#include "morse/morse_code.h"
#include "platform/sim/sim_platform.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "screen/screen.h"
#include "screen/screen_testutil.h"

namespace paxmere {

class KeyedScreen {
 public:
  // In Type(), the character that keys six dots (the erase signal).
  static constexpr char kErase = '<';
  // Ticks the paddle waits with nothing left to key before it gives up and
  // presses the break key, so that a screen that asks for more than the
  // test keyed fails instead of waiting for ever.
  static constexpr uint64_t kStarvedTicks = 20000;

  KeyedScreen() {
    SetHost(&sim);
    InitMessages();
    BuildMorseTree();
    InitVideo();
    SetColourScheme(true);
    TextAttribute = Colour(ColourRole::WindowText);
    SetKeyerDefaults();
    InstallKeyer();
    ApplyKeyerSettings(100, 800, 3000, 1000);
    sim.SetOperator([this](uint64_t) { Step(); });
  }
  ~KeyedScreen() {
    sim.SetOperator(nullptr);
    RemoveKeyer();
    SetHost(nullptr);
  }

  // Keys each character of letters as one letter of the decoding table;
  // kErase keys six dots.
  void Type(std::string_view letters) {
    for (char c : letters) {
      if (c == kErase) {
        KeyPattern("......");
      } else {
        KeyText(std::string_view(&c, 1));
      }
    }
  }
  // Keys one text of the decoding table, such as "CQ".
  void KeyText(std::string_view text) {
    if (const char* pattern = PatternOfText(text)) {
      KeyPattern(pattern);
      return;
    }
    ADD_FAILURE() << "no Morse code for \"" << text << "\"";
  }
  // Keys one letter of "." and "-".
  void KeyPattern(std::string_view pattern) {
    script_.push_back({std::string(pattern), 0, nullptr});
  }
  // Rests the paddle for ticks before what is keyed next.
  void Pause(uint64_t ticks) { script_.push_back({"", ticks, nullptr}); }
  // Runs look once everything keyed before has been taken in and the code
  // under test waits for more: the place to look at the screen meanwhile.
  void Look(std::function<void()> look) {
    script_.push_back({"", 0, std::move(look)});
  }
  // True once the last queued element has started.
  bool AllKeyed() const {
    return script_.empty() && hand_.phase() != KeyingHand::Phase::Close;
  }

  // Screen cells, columns and rows from 1.
  uint8_t Char(int col, int row) { return CharAt(col, row); }
  uint8_t Attr(int col, int row) { return AttrAt(col, row); }
  std::string Text(int col, int row, int length) {
    return RowText(row, col, col + length - 1);
  }
  std::string Screen() {
    return std::string(reinterpret_cast<const char*>(sim.VideoMemory()),
                       kVideoBytes);
  }

  SimPlatform sim;

 private:
  struct Letter {
    std::string pattern;  // empty for a rest or a look
    uint64_t rest;
    std::function<void()> look;
  };

  // Hands the next letter of the script to the hand.
  class Letters : public PatternQueue {
   public:
    explicit Letters(KeyedScreen* screen) : screen_(screen) {}
    bool Next(std::string_view* pattern) override {
      std::deque<Letter>& script = screen_->script_;
      if (script.empty() || script.front().pattern.empty()) return false;
      screen_->keying_ = std::move(script.front().pattern);
      script.pop_front();
      *pattern = screen_->keying_;
      return true;
    }

   private:
    KeyedScreen* screen_;
  };

  // One tick of the paddle, before the keyer's tick step.
  void Step() {
    if (hand_.phase() == KeyingHand::Phase::Free && !RestsAndLooks()) return;
    Letters letters(this);
    PaddleContacts wired =
        WiredContacts(hand_.Step(CurrentKeyerState(), letters), KeyerInverted());
    sim.SetContacts(wired.dot, wired.dash);
  }

  // Between letters: works through the rests and looks at the front of the
  // script; false while one of them takes this tick.
  bool RestsAndLooks() {
    if (script_.empty()) {
      if (++starved_ == kStarvedTicks) {
        ADD_FAILURE() << "the screen waited for more than was keyed";
        sim.PressBreak();
      }
      return false;
    }
    starved_ = 0;
    Letter& next = script_.front();
    if (next.look) {
      std::function<void()> look = std::move(next.look);
      script_.pop_front();
      look();
      return false;
    }
    if (next.pattern.empty()) {
      if (next.rest == 0 || --next.rest == 0) script_.pop_front();
      return false;
    }
    return true;
  }

  std::deque<Letter> script_;
  KeyingHand hand_;
  std::string keying_;  // the letter the hand keys
  uint64_t starved_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_
