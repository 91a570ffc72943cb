#include "platform/linux/key_parser.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace paxmere {

namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer CSI sequences are garbage (line noise, a paste of binary data):
// they are read to their end and dropped rather than buffered.
constexpr size_t kMaxCsi = 64;

// The n-th of the separated fields of text (empty when absent).
std::string_view Field(std::string_view text, char separator, int n) {
  for (; n > 0; --n) {
    size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 1);
  }
  return text.substr(0, text.find(separator));
}

int Number(std::string_view text, int fallback) {
  int value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return fallback;
  return value;
}

}  // namespace

void KeyParser::Feed(const char* bytes, size_t count,
                     std::vector<KeyEvent>* events) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = static_cast<uint8_t>(bytes[i]);
    switch (state_) {
      case State::kGround:
        Ground(byte, events);
        break;
      case State::kEscape:
        if (byte == '[') {
          state_ = State::kCsi;
          csi_.clear();
        } else if (byte == 'O') {
          state_ = State::kSs3;
        } else if (byte == kEsc) {
          events->push_back({.kind = KeyEvent::Kind::kText, .code = kEsc});
        } else {
          // Alt and a key: nothing the trainer takes.
          events->push_back({});
          state_ = State::kGround;
        }
        break;
      case State::kSs3:
        // The cursor keys in the terminal's application mode.
        if (byte >= 'A' && byte <= 'D') {
          events->push_back({.kind = KeyEvent::Kind::kCursor, .code = byte});
        } else {
          events->push_back({});
        }
        state_ = State::kGround;
        break;
      case State::kCsi:
        Csi(byte, events);
        break;
      case State::kUtf8:
        if ((byte & 0xC0) != 0x80) {
          events->push_back({});
          state_ = State::kGround;
          Ground(byte, events);
          break;
        }
        utf8_ = (utf8_ << 6) | (byte & 0x3F);
        if (--utf8_left_ == 0) {
          events->push_back({.kind = KeyEvent::Kind::kText, .code = utf8_});
          state_ = State::kGround;
        }
        break;
    }
  }
}

void KeyParser::Flush(std::vector<KeyEvent>* events) {
  if (state_ == State::kEscape) {
    events->push_back({.kind = KeyEvent::Kind::kText, .code = kEsc});
    state_ = State::kGround;
  }
}

void KeyParser::Ground(uint8_t byte, std::vector<KeyEvent>* events) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte < 0x80) {
    events->push_back({.kind = KeyEvent::Kind::kText, .code = byte});
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    utf8_left_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    utf8_ = byte & (0x3F >> utf8_left_);
    state_ = State::kUtf8;
  } else {
    events->push_back({});
  }
}

void KeyParser::Csi(uint8_t byte, std::vector<KeyEvent>* events) {
  if (byte >= 0x40 && byte <= 0x7E) {
    events->push_back(csi_.size() > kMaxCsi ? KeyEvent{} : FinishCsi(byte));
    state_ = State::kGround;
  } else if (byte >= 0x20 && byte <= 0x3F) {
    // Past the limit one more byte marks the sequence as garbage.
    if (csi_.size() <= kMaxCsi) csi_.push_back(static_cast<char>(byte));
  } else {
    // Not a sequence after all: drop what was gathered and read the byte
    // afresh.
    events->push_back({});
    state_ = State::kGround;
    if (byte >= 0x40) return;
    Ground(byte, events);
  }
}

KeyEvent KeyParser::FinishCsi(uint8_t final_byte) const {
  KeyEvent event;
  std::string_view params = csi_;
  if (!params.empty() && params[0] == '?') {
    if (final_byte == 'u') event.kind = KeyEvent::Kind::kKittyFlags;
    if (final_byte == 'c') event.kind = KeyEvent::Kind::kDeviceReply;
    return event;
  }
  if (params.empty() && final_byte == 'I') {
    event.kind = KeyEvent::Kind::kFocusIn;
    return event;
  }
  if (params.empty() && final_byte == 'O') {
    event.kind = KeyEvent::Kind::kFocusOut;
    return event;
  }
  // code[:shifted[:base]] ; modifiers[:action] ; text, the same fields
  // for the cursor and function keys that keep their classic finals.
  std::string_view key = Field(params, ';', 0);
  std::string_view mods = Field(params, ';', 1);
  event.modifiers = std::max(0, Number(Field(mods, ':', 0), 1) - 1);
  int action = Number(Field(mods, ':', 1), 1);
  event.action = action == 3   ? KeyEvent::Action::kRelease
                 : action == 2 ? KeyEvent::Action::kRepeat
                               : KeyEvent::Action::kPress;
  if (final_byte >= 'A' && final_byte <= 'D' && (key.empty() || key == "1")) {
    event.kind = KeyEvent::Kind::kCursor;
    event.code = final_byte;
    return event;
  }
  if (final_byte != 'u') return event;
  int code = Number(Field(key, ':', 0), -1);
  if (code < 0) return event;
  event.kind = KeyEvent::Kind::kKey;
  event.code = static_cast<char32_t>(code);
  event.shifted = static_cast<char32_t>(Number(Field(key, ':', 1), 0));
  return event;
}

}  // namespace paxmere
