// What the keyboard does to the trainer: the break key, the "a key was
// pressed" flag, the two paddle contacts held on keys (when the terminal
// reports releases), and the typed characters handed to the typed-letter
// operator, Down and Up among them as the E and T the menus take. The
// Terminal's input thread feeds it key events; the tick thread and the
// foreground read its flags. Both tell it the time (any monotonic clock in
// milliseconds), so that a contact whose key stops reporting opens by itself.

#ifndef PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_
#define PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_

#include <atomic>
#include <cstdint>

#include "platform/letter_keyer.h"
#include "platform/linux/key_parser.h"

namespace paxmere {

class KeyboardPaddle {
 public:
  // '[' or ']' held longer than this without a repeat or its release
  // counts as let go: the release was lost, or the report was no key at
  // all; a held key repeats well within it. Not so the Ctrl keys: a
  // modifier key does not repeat (nor does a paddle adapter's), so its
  // silence says nothing; it stays held until its release, a report of
  // another key made without Ctrl, or the window losing focus.
  static constexpr int64_t kHoldWithoutReportMs = 1000;

  // Every typed character goes to typed, if there is one; set it before
  // the first event.
  void SetLetterKeyer(LetterKeyer* typed) { typed_ = typed; }
  // Whether key reports are keys: only once the terminal has agreed to
  // send them. Until then a report is some other sequence, and moves no
  // contact. Set before the input thread starts.
  void TakeKeyReports(bool take) { takeKeyReports_ = take; }

  // One event from the terminal, which came at nowMs. Called by one
  // thread only.
  void Handle(const KeyEvent& event, int64_t nowMs);

  // Contacts held on keys at nowMs: Left Ctrl or '[' the dot, Right Ctrl
  // or ']' the dash. Only key reports move them.
  bool DotHeld(int64_t nowMs) const {
    return Held(kLeftCtrl, nowMs) || Held(kOpen, nowMs);
  }
  bool DashHeld(int64_t nowMs) const {
    return Held(kRightCtrl, nowMs) || Held(kClose, nowMs);
  }

  bool BreakFlag() const { return break_.load(); }
  void ClearBreakFlag() { break_.store(false); }
  // Async-signal-safe: the SIGINT handler presses the break key too.
  void PressBreak() { break_.store(true); }
  bool KeyPressed() const { return keyPressed_.load(); }

 private:
  // The paddle keys, each a bit of held_ and a slot of reportedMs_.
  static constexpr int kLeftCtrl = 0;
  static constexpr int kOpen = 1;  // '['
  static constexpr int kRightCtrl = 2;
  static constexpr int kClose = 3;  // ']'
  static constexpr int kNoPaddleKey = -1;
  static constexpr int kPaddleKeys = 4;

  static int PaddleKey(char32_t code);
  bool Held(int key, int64_t nowMs) const;
  void HandleKey(const KeyEvent& event, int64_t nowMs);
  void MovePaddleKey(int key, KeyEvent::Action action, int64_t nowMs);
  void HandleKeystroke(const KeyEvent& event);
  void HandleCursor(const KeyEvent& event);
  void HandleOther(const KeyEvent& event);
  void Typed(char32_t c);

  LetterKeyer* typed_ = nullptr;
  bool takeKeyReports_ = false;
  std::atomic<uint8_t> held_{0};
  // When each paddle key last reported a press or a repeat.
  std::atomic<int64_t> reportedMs_[kPaddleKeys] = {};
  std::atomic<bool> break_{false};
  std::atomic<bool> keyPressed_{false};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_KEYBOARD_PADDLE_H_
