/*
 * Turns typed characters and bracketed signs into dot-and-dash patterns and keys them as paddle
 * contacts. Type collects or looks up a pattern and TypePattern queues it; Tick passes this object
 * to hand_, with Next handing out the queued patterns one by one. The queue suits one typing
 * thread and one ticking thread: head_ is stored only by TypePattern, tail_ only by Next and Tick.
 * Clear and DropTypedAhead therefore just raise flags, and Tick empties the queue.
 */
#include "morse/typed_keying.h"

#include <cstring>

#include "base/ascii_case.h"
#include "base/cp437.h"
#include "keyer/keyer.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// The error signal: the reader takes six dots or more as EraseChar.
constexpr const char* kErrorPattern = "........";

bool IsBackspace(char32_t c) { return c == 0x08 || c == 0x7F; }

// A sign the decoding table writes with more than one character, named
// as it is written there or within brackets of its own ("<ok>").
const char* PatternOfTableSign(std::string_view name) {
  const MorseCode* table = DecodingTable();
  for (int i = 0; i < kDecodingEntries; ++i) {
    std::string_view text = table[i].text;
    if (text.size() < 2) continue;
    // The name may leave out the table's brackets: "ok" has 2 characters and "<ok>" 4, so the
    // inner text is compared.
    bool bracketed = text.size() == name.size() + 2 && text.front() == '<' &&
                     text.back() == '>';
    if (SameIgnoringCase(text, name) ||
        (bracketed && SameIgnoringCase(text.substr(1, name.size()), name))) {
      return table[i].pattern;
    }
  }
  return nullptr;
}

}  // namespace

const char* PatternForTyped(char32_t c) {
  switch (c) {
    case U' ':
      return " ";
    case kTypedEnter:
    case U'\n':
      return PatternOfText("K");
    case kTypedEscape:
      return PatternOfText("I");
    case kTypedEndOfWork:
      return PatternOfText(std::string_view(&EndOfWorkChar, 1));
    default:
      break;
  }
  if (IsBackspace(c)) return kErrorPattern;
  return PatternOfCharacter(c);
}

// A sign in the table wins; otherwise the characters' patterns are run together without a gap, so
// ".-" and ".-." give ".-.-.". On false, pattern may hold an unterminated part.
bool PatternForSign(std::u32string_view name, char* pattern) {
  if (name.empty() || name.size() > TypedKeying::kMaxSignName) return false;
  char text[TypedKeying::kMaxSignName] = {};
  for (size_t i = 0; i < name.size(); ++i) {
    text[i] = Cp437FromUnicode(name[i]);
    // A '?' that was not typed as one marks a character without a CP437 counterpart.
    if (text[i] == '?' && name[i] != U'?') return false;
  }
  if (const char* sign =
          PatternOfTableSign(std::string_view(text, name.size()))) {
    std::strcpy(pattern, sign);
    return true;
  }
  size_t length = 0;
  for (char32_t c : name) {
    const char* part = PatternOfCharacter(c);
    if (part == nullptr) return false;
    size_t more = std::strlen(part);
    if (length + more > kMaxSignElements) return false;
    std::memcpy(pattern + length, part, more);
    length += more;
  }
  pattern[length] = '\0';
  return true;
}

bool TypedKeying::Type(char32_t c) {
  if (inSign_) return TypeInSign(c);
  if (c == U'<') {
    inSign_ = true;
    signLength_ = 0;
    return true;
  }
  const char* pattern = PatternForTyped(c);
  return pattern != nullptr && TypePattern(pattern);
}

bool TypedKeying::TypeInSign(char32_t c) {
  if (c == U'>') {
    inSign_ = false;
    char pattern[kMaxSignElements + 1];
    return PatternForSign(std::u32string_view(sign_, signLength_), pattern) &&
           TypePattern(pattern);
  }
  if (IsBackspace(c)) {
    if (signLength_ == 0) {
      inSign_ = false;
    } else {
      --signLength_;
    }
    return true;
  }
  // Letters, digits and the marks a name is made of; the rest leaves the
  // brackets and counts as typed on its own.
  bool named = c > U' ' && c != U'<' && PatternOfCharacter(c) != nullptr;
  // The unfinished name is dropped. With inSign_ cleared first, Type cannot come back here for the
  // same character, and a second '<' opens a fresh sign.
  if (!named) {
    inSign_ = false;
    return Type(c);
  }
  if (signLength_ == kMaxSignName) {
    inSign_ = false;
    return false;
  }
  sign_[signLength_++] = c;
  return true;
}

bool TypedKeying::TypePattern(std::string_view pattern) {
  if (pattern.size() > kMaxSignElements) return false;
  uint32_t head = head_.load(std::memory_order_relaxed);
  uint32_t tail = tail_.load(std::memory_order_acquire);
  // The difference is the number of patterns waiting: head 5 and tail 3 leave 2.
  if (head - tail >= kQueueSize) return false;
  Pattern& slot = queue_[head % kQueueSize];
  std::memcpy(slot.elements, pattern.data(), pattern.size());
  slot.elements[pattern.size()] = '\0';
  // Stored after the slot is filled, so that a reader who sees the new head also sees the whole
  // pattern.
  head_.store(head + 1, std::memory_order_release);
  keying_.store(true);
  return true;
}

void TypedKeying::Clear() {
  inSign_ = false;
  clear_.store(true);
}

void TypedKeying::DropTypedAhead() { dropAhead_.store(true); }

bool TypedKeying::Busy() const {
  // Both are needed: once Next has taken the last pattern the queue is empty, though hand_ may
  // still be keying it.
  return keying_.load() || head_.load(std::memory_order_acquire) !=
                               tail_.load(std::memory_order_acquire);
}

bool TypedKeying::Next(std::string_view* pattern) {
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire)) return false;
  // Copied before tail_ moves on, since the slot may then be refilled. The view returned points
  // into current_ and holds until the next call.
  current_ = queue_[tail % kQueueSize];
  tail_.store(tail + 1, std::memory_order_release);
  *pattern = current_.elements;
  return true;
}

PaddleContacts TypedKeying::Tick() {
  bool clear = clear_.exchange(false);
  if (clear || dropAhead_.exchange(false)) {
    tail_.store(head_.load(std::memory_order_acquire),
                std::memory_order_release);
  }
  // Dropping what was typed ahead lets the pattern under way finish; only Clear cuts that off too.
  if (clear) hand_.Drop();
  PaddleContacts wanted = hand_.Step(KeyerInTick(), *this);
  keying_.store(hand_.phase() != PatternHand::Phase::Free);
  return WiredContacts(wanted, KeyerInTick().inverted);
}

}  // namespace paxmere
