// What the keyboard does to the trainer: the break key, the "a key was
// pressed" flag, the two paddle contacts held on keys (when the terminal
// reports releases), and the typed characters handed to the typed-letter
// operator. The Terminal's input thread feeds it key events; the tick
// thread and the foreground read its flags.

#ifndef PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_
#define PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_

#include <atomic>
#include <cstdint>

#include "platform/letter_keyer.h"
#include "platform/linux/key_parser.h"

namespace paxmere {

class KeyboardPaddle {
 public:
  // Every typed character goes to typed, if there is one; set it before
  // the first event.
  void SetLetterKeyer(LetterKeyer* typed) { typed_ = typed; }

  // One event from the terminal. Called by one thread only.
  void Handle(const KeyEvent& event);

  // Contacts held on keys: Left Ctrl or '[' the dot, Right Ctrl or ']' the
  // dash. Only key reports with releases move them.
  bool DotHeld() const { return (held_.load() & (kLeftCtrl | kOpen)) != 0; }
  bool DashHeld() const { return (held_.load() & (kRightCtrl | kClose)) != 0; }

  bool BreakFlag() const { return break_.load(); }
  void ClearBreakFlag() { break_.store(false); }
  // Async-signal-safe: the SIGINT handler presses the break key too.
  void PressBreak() { break_.store(true); }
  bool KeyPressed() const { return key_pressed_.load(); }

 private:
  // One bit per paddle key held.
  static constexpr uint8_t kLeftCtrl = 1;
  static constexpr uint8_t kOpen = 2;  // '['
  static constexpr uint8_t kRightCtrl = 4;
  static constexpr uint8_t kClose = 8;  // ']'

  void HandleKey(const KeyEvent& event);
  void Typed(char32_t c);

  LetterKeyer* typed_ = nullptr;
  std::atomic<uint8_t> held_{0};
  std::atomic<bool> break_{false};
  std::atomic<bool> key_pressed_{false};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_
