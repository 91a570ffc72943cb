#include "platform/linux/keyboard_paddle.h"

namespace paxmere {

namespace {

constexpr char32_t kCtrlC = 0x03;
constexpr char32_t kCtrlD = 0x04;

// Kitty reports keys without text (cursor keys, the modifier keys alone,
// media keys) in the Unicode private use area.
bool IsFunctionalKey(char32_t code) { return code >= 57344 && code <= 63743; }

uint8_t Bit(int key) { return static_cast<uint8_t>(1 << key); }

}  // namespace

int KeyboardPaddle::PaddleKey(char32_t code) {
  switch (code) {
    case kKeyLeftControl:
      return kLeftCtrl;
    case U'[':
      return kOpen;
    case kKeyRightControl:
      return kRightCtrl;
    case U']':
      return kClose;
    default:
      return kNoPaddleKey;
  }
}

bool KeyboardPaddle::Held(int key, int64_t nowMs) const {
  if ((held_.load() & Bit(key)) == 0) return false;
  if (key == kLeftCtrl || key == kRightCtrl) return true;
  return nowMs - reportedMs_[key].load() < kHoldWithoutReportMs;
}

void KeyboardPaddle::Handle(const KeyEvent& event, int64_t nowMs) {
  switch (event.kind) {
    case KeyEvent::Kind::kText:
      if (event.code == kCtrlC) {
        PressBreak();
        return;
      }
      keyPressed_.store(true);
      Typed(event.code);
      return;
    case KeyEvent::Kind::kKey:
      if (takeKeyReports_) {
        HandleKey(event, nowMs);
      } else {
        HandleOther(event);
      }
      return;
    case KeyEvent::Kind::kCursor:
      HandleCursor(event);
      return;
    case KeyEvent::Kind::kFocusOut:
      // The releases of keys let go in another window never come.
      held_.store(0);
      return;
    case KeyEvent::Kind::kOther:
      HandleOther(event);
      return;
    case KeyEvent::Kind::kFocusIn:
    case KeyEvent::Kind::kKittyFlags:
    case KeyEvent::Kind::kDeviceReply:
      return;
  }
}

void KeyboardPaddle::HandleKey(const KeyEvent& event, int64_t nowMs) {
  int key = PaddleKey(event.code);
  bool ctrlKey = key == kLeftCtrl || key == kRightCtrl;
  if (!ctrlKey && (event.modifiers & kModControl) == 0) {
    // Every other report tells whether Ctrl is down: a Ctrl key held
    // without it lost its release, or was a stray report.
    held_.fetch_and(static_cast<uint8_t>(~(Bit(kLeftCtrl) | Bit(kRightCtrl))));
  }
  if (key != kNoPaddleKey) {
    MovePaddleKey(key, event.action, nowMs);
  } else if (event.action != KeyEvent::Action::kRelease) {
    HandleKeystroke(event);
  }
}

void KeyboardPaddle::MovePaddleKey(int key, KeyEvent::Action action,
                                   int64_t nowMs) {
  if (action == KeyEvent::Action::kRelease) {
    held_.fetch_and(static_cast<uint8_t>(~Bit(key)));
    return;
  }
  // The time first: a contact is never seen held with an old one.
  reportedMs_[key].store(nowMs);
  held_.fetch_or(Bit(key));
}

void KeyboardPaddle::HandleKeystroke(const KeyEvent& event) {
  if (IsFunctionalKey(event.code)) {
    // A modifier key on its own is no keystroke; other such keys are.
    if (event.code < 57441 || event.code > 57454) keyPressed_.store(true);
    return;
  }
  bool control = (event.modifiers & kModControl) != 0;
  if (control && (event.code == U'c' || event.code == U'C')) {
    PressBreak();
    return;
  }
  keyPressed_.store(true);
  if (control && (event.modifiers & kModAlt) == 0 &&
      (event.code == U'd' || event.code == U'D')) {
    // As the terminal sends it without the protocol.
    Typed(kCtrlD);
    return;
  }
  if (control || (event.modifiers & kModAlt) != 0) return;
  char32_t c = event.code;
  if ((event.modifiers & kModShift) != 0 && event.shifted != 0) {
    c = event.shifted;
  }
  Typed(c);
}

void KeyboardPaddle::HandleCursor(const KeyEvent& event) {
  if (event.action == KeyEvent::Action::kRelease) return;
  keyPressed_.store(true);
  if (event.modifiers != 0) return;
  // What the menus take for down and up.
  if (event.code == U'B') Typed(U'E');
  if (event.code == U'A') Typed(U'T');
}

void KeyboardPaddle::HandleOther(const KeyEvent& event) {
  if (event.action == KeyEvent::Action::kPress) keyPressed_.store(true);
}

void KeyboardPaddle::Typed(char32_t c) {
  if (typed_ != nullptr) typed_->Type(c);
}

}  // namespace paxmere
