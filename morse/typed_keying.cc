#include "morse/typed_keying.h"

#include "keyer/keyer.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// The error signal: the reader takes six dots or more as EraseChar.
constexpr const char* kErrorPattern = "........";

}  // namespace

const char* PatternForTyped(char32_t c) {
  if (c == U' ') return " ";
  if (c == 0x08 || c == 0x7F) return kErrorPattern;
  return PatternOfCharacter(c);
}

bool TypedKeying::Type(char32_t c) {
  const char* pattern = PatternForTyped(c);
  return pattern != nullptr && TypePattern(pattern);
}

bool TypedKeying::TypePattern(const char* pattern) {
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

bool TypedKeying::Next(std::string_view* pattern) {
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire)) return false;
  *pattern = queue_[tail % kQueueSize];
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

PaddleContacts TypedKeying::Tick() {
  if (clear_.exchange(false)) {
    tail_.store(head_.load(std::memory_order_acquire),
                std::memory_order_release);
    hand_.Drop();
  }
  PaddleContacts wanted = hand_.Step(KeyerInTick(), *this);
  keying_.store(hand_.phase() != KeyingHand::Phase::Free);
  return WiredContacts(wanted, KeyerInverted());
}

}  // namespace paxmere
