// The operator that keys typed characters for the user when the terminal
// cannot report key releases: it closes the paddle contact of each element
// of the character's Morse pattern until the keyer has started that
// element, so the letters come out at the keyer's own speed and timing.
// The terminal's input thread queues characters; the platform's tick thread
// runs the operator once per tick, before the keyer's tick step.

#ifndef PAXMERE_PLATFORM_LINUX_TYPED_KEYING_H_
#define PAXMERE_PLATFORM_LINUX_TYPED_KEYING_H_

#include <atomic>
#include <cstdint>

namespace paxmere {

// Where the keyer is, numbered as the keyer's own states.
enum class KeyerPhase : uint8_t {
  kIdle = 0,
  kDotMark = 1,
  kDashMark = 2,
  kElementSpace = 3,
  kLetterWait = 4,
  kWordWait = 5,
};

// What the operator sees of the keyer on each tick.
struct KeyerView {
  KeyerPhase phase = KeyerPhase::kIdle;
  // The keyer swaps the two contacts; the operator swaps back so that a
  // typed letter comes out right whatever the wiring setting.
  bool inverted = false;
};

// Asked once per tick, on the tick thread, before the keyer's step.
using KeyerProbe = KeyerView (*)();

// The contacts held closed for one tick: dot is the contact on RI, dash the
// one on DCD.
struct Contacts {
  bool dot = false;
  bool dash = false;
};

// The Morse pattern ("." and "-") keyed for a typed character, or nullptr
// when it has none. Letters in either case; a blank gives " " (a word gap);
// Backspace (0x08 or 0x7F) gives the error signal, which erases.
const char* PatternForTyped(char32_t c);

class TypedKeying {
 public:
  // Characters typed faster than they are keyed wait here.
  static constexpr int kQueueSize = 64;

  // Queues a pattern from PatternForTyped (it must outlive its keying).
  // False when the queue is full. Called by one thread only.
  bool Type(const char* pattern);
  // Forgets what is queued and releases the contacts at the next tick.
  // Called by the same thread as Type.
  void Clear();

  // One tick: the contacts to hold now, given where the keyer is. Called
  // by one thread only (the tick thread).
  Contacts Tick(const KeyerView& keyer);
  // True while a character is being keyed or waits to be.
  bool Busy() const;

 private:
  enum class Step {
    kNext,       // take the next queued character
    kClose,      // hold the contact until the keyer starts the element
    kMarkEnd,    // let go until the element's mark ends
    kLetterEnd,  // wait until the keyer has ended the letter
    kWordGap,    // a typed blank: wait until the word is over
  };

  bool Pop(const char** pattern);
  Contacts Hold(char element, bool inverted) const;

  // Single producer, single consumer ring: head_ written by Type, tail_ by
  // Tick. clear_ asks the consumer to drop what it holds.
  const char* queue_[kQueueSize] = {};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
  std::atomic<bool> clear_{false};
  std::atomic<bool> keying_{false};

  // Owned by the tick thread.
  Step step_ = Step::kNext;
  const char* pattern_ = nullptr;
  int element_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TYPED_KEYING_H_
