#include "platform/linux/typed_keying.h"

#include "morse/morse_code.h"
#include "ui/cp437.h"

namespace paxmere {

namespace {

// The letters of code page 437 that come in both cases, lower then upper
// (the Morse tables hold some in one case only, such as the umlauts).
constexpr uint8_t kCasePairs[][2] = {
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x86, 0x8F},
    {0x87, 0x80}, {0x82, 0x90}, {0xA4, 0xA5}, {0x91, 0x92},
};

// The same letter in the other case; c itself when it has none.
char OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  for (const auto& pair : kCasePairs) {
    if (static_cast<uint8_t>(c) == pair[0]) return static_cast<char>(pair[1]);
    if (static_cast<uint8_t>(c) == pair[1]) return static_cast<char>(pair[0]);
  }
  return c;
}

// The error signal: the reader takes six dots or more as EraseChar.
constexpr const char* kErrorPattern = "........";

const char* PatternOfText(char text) {
  const MorseCode* table = DecodingTable();
  for (int i = 0; i < kDecodingEntries; ++i) {
    if (table[i].text[0] == text && table[i].text[1] == '\0') {
      return table[i].pattern;
    }
  }
  return nullptr;
}

}  // namespace

const char* PatternForTyped(char32_t c) {
  if (c == U' ') return " ";
  if (c == 0x08 || c == 0x7F) return kErrorPattern;
  if (c < 0x20) return nullptr;
  char code = Cp437FromUnicode(c);
  if (code == '?' && c != U'?') return nullptr;
  const char* pattern = PatternOfText(code);
  if (pattern == nullptr) pattern = PatternOfText(OtherCase(code));
  return pattern;
}

bool TypedKeying::Type(const char* pattern) {
  uint32_t head = head_.load(std::memory_order_relaxed);
  uint32_t tail = tail_.load(std::memory_order_acquire);
  if (head - tail >= kQueueSize) return false;
  queue_[head % kQueueSize] = pattern;
  head_.store(head + 1, std::memory_order_release);
  keying_.store(true);
  return true;
}

void TypedKeying::Clear() { clear_.store(true); }

bool TypedKeying::Busy() const {
  return keying_.load() || head_.load(std::memory_order_acquire) !=
                               tail_.load(std::memory_order_acquire);
}

bool TypedKeying::Pop(const char** pattern) {
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire)) return false;
  *pattern = queue_[tail % kQueueSize];
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

Contacts TypedKeying::Hold(char element, bool inverted) const {
  Contacts contacts;
  bool dot = element == '.';
  // An inverted keyer reads the dot from the dash wire and the other way
  // round.
  if (dot != inverted) {
    contacts.dot = true;
  } else {
    contacts.dash = true;
  }
  return contacts;
}

Contacts TypedKeying::Tick(const KeyerView& keyer) {
  if (clear_.exchange(false)) {
    tail_.store(head_.load(std::memory_order_acquire),
                std::memory_order_release);
    step_ = Step::kNext;
  }
  KeyerPhase phase = keyer.phase;
  bool mark = phase == KeyerPhase::kDotMark || phase == KeyerPhase::kDashMark;
  bool letter_over =
      phase == KeyerPhase::kIdle || phase == KeyerPhase::kWordWait;
  switch (step_) {
    case Step::kNext:
      keying_.store(false);
      // A letter starts only once the keyer has ended the one before, so
      // that two typed letters never run together.
      if (!letter_over || !Pop(&pattern_)) return {};
      keying_.store(true);
      if (pattern_[0] == ' ') {
        step_ = Step::kWordGap;
        return Tick(keyer);
      }
      element_ = 0;
      step_ = Step::kClose;
      return Hold(pattern_[0], keyer.inverted);
    case Step::kClose: {
      KeyerPhase wanted = pattern_[element_] == '.' ? KeyerPhase::kDotMark
                                                    : KeyerPhase::kDashMark;
      if (phase != wanted) return Hold(pattern_[element_], keyer.inverted);
      step_ = Step::kMarkEnd;
      return {};
    }
    case Step::kMarkEnd:
      if (mark) return {};
      ++element_;
      if (pattern_[element_] == '\0') {
        step_ = Step::kLetterEnd;
        return Tick(keyer);
      }
      // Closing in the space is early enough: the keyer samples during the
      // space and starts the element when the space ends.
      step_ = Step::kClose;
      return Hold(pattern_[element_], keyer.inverted);
    case Step::kLetterEnd:
      if (!letter_over) return {};
      step_ = Step::kNext;
      return Tick(keyer);
    case Step::kWordGap:
      if (phase != KeyerPhase::kIdle) return {};
      step_ = Step::kNext;
      return Tick(keyer);
  }
  return {};
}

}  // namespace paxmere
