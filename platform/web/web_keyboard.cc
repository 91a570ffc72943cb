/*
 * Decodes one page event at a time into a bit per held lever key and flags that later events never
 * clear.
 */
#include "platform/web/web_keyboard.h"

namespace paxmere {

void WebKeyboard::Handle(int32_t event) {
  int32_t kind = event >> 24;
  int32_t value = event & 0xFFFFFF;
  switch (kind) {
    case kLeverDown:
      // The range check also keeps Bit's shift inside its byte.
      if (value >= kLeftCtrl && value <= kClose) held_ |= Bit(value);
      return;
    case kLeverUp:
      if (value >= kLeftCtrl && value <= kClose) held_ &= ~Bit(value);
      return;
    case kTyped:
      keyPressed_ = true;
      if (typed_ != nullptr) typed_->Type(static_cast<char32_t>(value));
      return;
    case kBreak:
      break_ = true;
      return;
    case kFocusLost:
      held_ = 0;
      return;
    case kOtherKey:
      // The bracket levers stay held until their own key-up.
      held_ &= ~(Bit(kLeftCtrl) | Bit(kRightCtrl));
      return;
    case kKeystroke:
      keyPressed_ = true;
      return;
    default:
      return;
  }
}

}  // namespace paxmere
