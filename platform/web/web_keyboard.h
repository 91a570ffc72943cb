// The keyboard of the page as the trainer's paddle: the levers (Left Ctrl
// or '[' the dot, Right Ctrl or ']' the dash), held from their key-down to
// their key-up, the break key, the "a key was pressed" flag, and typed
// characters handed to the typed-letter operator. The page reports each key
// as one event code (see the kinds below); the web platform feeds them in
// at each tick, the only place the contacts are read.

#ifndef PAXMERE_PLATFORM_WEB_WEB_KEYBOARD_H_
#define PAXMERE_PLATFORM_WEB_WEB_KEYBOARD_H_

#include <cstdint>

#include "platform/letter_keyer.h"

namespace paxmere {

class WebKeyboard {
 public:
  // An event is kind << 24 | value, as web_page.js encodes it.
  enum Kind : int32_t {
    kLeverDown = 1,  // value: the lever (kLeftCtrl ... kClose)
    kLeverUp = 2,
    kTyped = 3,      // value: the Unicode character typed
    kBreak = 4,      // Ctrl-C or the page's Break button
    kFocusLost = 5,  // the page lost the keyboard: releases never come
    kKeystroke = 6,  // any other key, which only the paddle tester notes
    kOtherKey = 7,   // a key pressed without Ctrl: a Ctrl lever whose
                     // release was lost (another window had it) opens
  };
  static constexpr int kLeftCtrl = 0;
  static constexpr int kOpen = 1;  // '['
  static constexpr int kRightCtrl = 2;
  static constexpr int kClose = 3;  // ']'

  void SetLetterKeyer(LetterKeyer* typed) { typed_ = typed; }
  void Handle(int32_t event);

  bool DotHeld() const { return (held_ & (Bit(kLeftCtrl) | Bit(kOpen))) != 0; }
  bool DashHeld() const {
    return (held_ & (Bit(kRightCtrl) | Bit(kClose))) != 0;
  }
  bool BreakFlag() const { return break_; }
  void ClearBreakFlag() { break_ = false; }
  bool KeyPressed() const { return keyPressed_; }

 private:
  static constexpr uint8_t Bit(int lever) {
    return static_cast<uint8_t>(1u << lever);
  }

  LetterKeyer* typed_ = nullptr;
  uint8_t held_ = 0;
  bool break_ = false;
  bool keyPressed_ = false;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_KEYBOARD_H_
