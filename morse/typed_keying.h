// The operator that keys typed characters for the user when the terminal
// cannot report key releases: each character's Morse pattern goes to a
// PatternHand, so the letters come out at the keyer's own speed and timing.
// Signs written with more than one letter are typed in angle brackets, as
// hams write prosigns: <SK>, <AS>, <CH>. The program hands one to the
// platform, whose input side types into it and whose tick steps it,
// before the keyer's tick step.

#ifndef PAXMERE_MORSE_TYPED_KEYING_H_
#define PAXMERE_MORSE_TYPED_KEYING_H_

#include <atomic>
#include <cstdint>
#include <string_view>

#include "keyer/pattern_hand.h"
#include "platform/letter_keyer.h"

namespace paxmere {

// Keys that stand for a sign of their own.
inline constexpr char32_t kTypedEndOfWork = 0x04;  // Ctrl-D: SK
inline constexpr char32_t kTypedEnter = 0x0D;      // K, as in "Enter = K"
inline constexpr char32_t kTypedEscape = 0x1B;     // I: leaves a menu

// The Morse pattern ("." and "-") keyed for a typed character, or nullptr
// when it has none. Letters in either case; a blank gives " " (a word gap);
// Backspace (0x08 or 0x7F) gives the error signal, which erases; Enter (CR
// or LF) gives K, Escape I and Ctrl-D SK.
const char* PatternForTyped(char32_t c);

// The longest pattern a sign in brackets may key.
inline constexpr int kMaxSignElements = 15;

// The pattern of the sign written between < and >, into pattern (room for
// kMaxSignElements and a NUL); false when it has none or a longer one.
// The name is looked up, in either case, among the signs of the decoding
// table ("<ok>" and "<wait>" as the table writes them, or "CH"); any other
// name keys its letters run together, as hams write prosigns: SK, AS, AR,
// BT, KN, SN.
bool PatternForSign(std::u32string_view name, char* pattern);

class TypedKeying : public LetterKeyer, private PatternQueue {
 public:
  // Characters typed faster than they are keyed wait here.
  static constexpr int kQueueSize = 64;
  // The longest name between < and >.
  static constexpr int kMaxSignName = 8;

  // Queues the pattern of c (see PatternForTyped); a < begins a sign's
  // name, which its > keys (see PatternForSign). Inside the brackets
  // Backspace takes back the last character; any other character without
  // a place in a name drops the name unkeyed, and is itself typed.
  bool Type(char32_t c) override;
  // Queues a pattern of at most kMaxSignElements elements.
  bool TypePattern(std::string_view pattern);
  void Clear() override;
  void DropTypedAhead() override;
  bool Busy() const override;
  // Reads the keyer's state and wiring: call on the tick's side only.
  PaddleContacts Tick() override REQUIRES(tickExcluded);

 private:
  struct Pattern {
    char elements[kMaxSignElements + 1];
  };

  bool TypeInSign(char32_t c);
  bool Next(std::string_view* pattern) override;

  // Single producer, single consumer ring: head_ written by Type, tail_ by
  // Tick. clear_ asks the consumer to drop what it holds, dropAhead_ to
  // drop what it has not begun.
  Pattern queue_[kQueueSize] = {};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
  std::atomic<bool> clear_{false};
  std::atomic<bool> dropAhead_{false};
  std::atomic<bool> keying_{false};

  // Owned by the typing side: the name of a sign being typed.
  bool inSign_ = false;
  char32_t sign_[kMaxSignName] = {};
  int signLength_ = 0;

  // Owned by the tick's side: the letter under way, copied out of the
  // ring so that typing ahead never overwrites it.
  Pattern current_ = {};
  PatternHand hand_;
};

}  // namespace paxmere

#endif  // PAXMERE_MORSE_TYPED_KEYING_H_
