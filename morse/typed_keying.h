// The operator that keys typed characters for the user when the terminal
// cannot report key releases: each character's Morse pattern goes to a
// KeyingHand, so the letters come out at the keyer's own speed and timing.
// The program hands one to the platform, whose input side types into it
// and whose tick steps it, before the keyer's tick step.

#ifndef PAXMERE_MORSE_TYPED_KEYING_H_
#define PAXMERE_MORSE_TYPED_KEYING_H_

#include <atomic>
#include <cstdint>
#include <string_view>

#include "keyer/keying_hand.h"
#include "platform/letter_keyer.h"

namespace paxmere {

// The Morse pattern ("." and "-") keyed for a typed character, or nullptr
// when it has none. Letters in either case; a blank gives " " (a word gap);
// Backspace (0x08 or 0x7F) gives the error signal, which erases.
const char* PatternForTyped(char32_t c);

class TypedKeying : public LetterKeyer, private PatternQueue {
 public:
  // Characters typed faster than they are keyed wait here.
  static constexpr int kQueueSize = 64;

  // Queues the pattern of c (see PatternForTyped).
  bool Type(char32_t c) override;
  // Queues a pattern, which must outlive its keying.
  bool TypePattern(const char* pattern);
  void Clear() override;
  bool Busy() const override;
  // Reads the keyer's state and wiring: call on the tick's side only.
  PaddleContacts Tick() override REQUIRES(tickExcluded);

 private:
  bool Next(std::string_view* pattern) override;

  // Single producer, single consumer ring: head_ written by Type, tail_ by
  // Tick. clear_ asks the consumer to drop what it holds.
  const char* queue_[kQueueSize] = {};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
  std::atomic<bool> clear_{false};
  std::atomic<bool> keying_{false};

  // Owned by the tick's side.
  KeyingHand hand_;
};

}  // namespace paxmere

#endif  // PAXMERE_MORSE_TYPED_KEYING_H_
