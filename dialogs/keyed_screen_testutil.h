// For the tests of the screens worked with the paddle (menus, editor,
// message box, file selector): a simulated machine with every module below
// the dialogs as a program finds it (English texts, colour scheme,
// decoding tree), the keyer installed, and a paddle that keys queued
// letters while the code under test waits for them. The paddle waits for
// the keyer to start each element before releasing it and for each
// letter's end before keying the next, so every letter arrives whole at
// any keyer speed.

#ifndef PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_
#define PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "keyer/pattern_hand.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class KeyedScreen {
 public:
  // In Type(), the character that keys six dots (the erase signal).
  static constexpr char kErase = '<';
  // Ticks the paddle waits with nothing left to key before it gives up and
  // presses the break key, so that a screen that asks for more than the
  // test keyed fails instead of waiting for ever.
  static constexpr uint64_t kStarvedTicks = 20000;

  KeyedScreen();
  ~KeyedScreen();
  KeyedScreen(const KeyedScreen&) = delete;
  KeyedScreen& operator=(const KeyedScreen&) = delete;

  // Keys each character of letters as one letter of the decoding table;
  // kErase keys six dots.
  void Type(std::string_view letters);
  // Keys one text of the decoding table, such as "CQ".
  void KeyText(std::string_view text);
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
    return script_.empty() && hand_.phase() != PatternHand::Phase::Close;
  }

  // Screen cells, columns and rows from 1.
  uint8_t Char(int col, int row);
  uint8_t Attr(int col, int row);
  std::string Text(int col, int row, int length);
  std::string Screen();

  SimPlatform sim;

 private:
  struct Letter {
    std::string pattern;  // empty for a rest or a look
    uint64_t rest;
    std::function<void()> look;
  };
  class Letters;

  // One tick of the paddle, before the keyer's tick step.
  void Step();
  // Between letters: works through the rests and looks at the front of the
  // script; false while one of them takes this tick.
  bool RestsAndLooks();

  ScopedHost host_{&sim};
  std::deque<Letter> script_;
  PatternHand hand_;
  std::string keying_;  // the letter the hand keys
  uint64_t starved_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_KEYED_SCREEN_TESTUTIL_H_
