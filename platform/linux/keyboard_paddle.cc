#include "platform/linux/keyboard_paddle.h"

namespace paxmere {

namespace {

constexpr char32_t kCtrlC = 0x03;

uint8_t PaddleBit(char32_t code) {
  switch (code) {
    case kKeyLeftControl:
      return 1;
    case U'[':
      return 2;
    case kKeyRightControl:
      return 4;
    case U']':
      return 8;
    default:
      return 0;
  }
}

// Kitty reports keys without text (cursor keys, the modifier keys alone,
// media keys) in the Unicode private use area.
bool IsFunctionalKey(char32_t code) { return code >= 57344 && code <= 63743; }

}  // namespace

void KeyboardPaddle::Handle(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::kText:
      if (event.code == kCtrlC) {
        PressBreak();
        return;
      }
      key_pressed_.store(true);
      Typed(event.code);
      return;
    case KeyEvent::Kind::kKey:
      HandleKey(event);
      return;
    case KeyEvent::Kind::kFocusOut:
      // The releases of keys let go in another window never come.
      held_.store(0);
      return;
    case KeyEvent::Kind::kOther:
      if (event.action == KeyEvent::Action::kPress) key_pressed_.store(true);
      return;
    case KeyEvent::Kind::kFocusIn:
    case KeyEvent::Kind::kKittyFlags:
    case KeyEvent::Kind::kDeviceReply:
      return;
  }
}

void KeyboardPaddle::HandleKey(const KeyEvent& event) {
  bool release = event.action == KeyEvent::Action::kRelease;
  uint8_t bit = PaddleBit(event.code);
  if (bit != 0) {
    if (release) {
      held_.fetch_and(static_cast<uint8_t>(~bit));
    } else {
      held_.fetch_or(bit);
    }
    return;
  }
  if (release) return;
  if (IsFunctionalKey(event.code)) {
    // A modifier key on its own is no keystroke; other such keys are.
    if (event.code < 57441 || event.code > 57454) key_pressed_.store(true);
    return;
  }
  bool control = (event.modifiers & kModControl) != 0;
  if (control && (event.code == U'c' || event.code == U'C')) {
    PressBreak();
    return;
  }
  key_pressed_.store(true);
  if (control || (event.modifiers & kModAlt) != 0) return;
  char32_t c = event.code;
  if ((event.modifiers & kModShift) != 0 && event.shifted != 0) {
    c = event.shifted;
  }
  Typed(c);
}

void KeyboardPaddle::Typed(char32_t c) {
  if (typed_ != nullptr) typed_->Type(c);
}

}  // namespace paxmere
