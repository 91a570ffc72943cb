// The decoder of hand-timed marks: for a straight key, and for the dashes
// of a bug, the operator times every mark and space himself, so the keyer
// cannot post an element when it starts. Fed once a tick with the key's
// state (or with whole marks and spaces in ticks), this tells dots from
// dashes and element gaps from letter and word gaps by the lengths the
// operator has been keying lately, starting from the keyer's speed, and
// posts the same events the keyer posts: a Dash as soon as a mark has
// lasted too long for a dot, a Dot when a shorter mark ends, LetterEnd and
// WordGap as the silence grows. The keyer's tick step drives it in the
// hand-timed modes; tests drive it directly. Fixed size, no allocation, no
// lock, bounded work per tick.

#ifndef PAXMERE_KEYER_HAND_DECODER_H_
#define PAXMERE_KEYER_HAND_DECODER_H_

#include <cstdint>

#include "keyer/event_queue.h"
#include "keyer/length_classes.h"

namespace paxmere {

// Where the decoder's events go: the event queue in the program, a record
// in the tests.
class KeyerEventSink {
 public:
  virtual ~KeyerEventSink() = default;
  virtual void Post(KeyerEvent event) = 0;
};

class HandDecoder {
 public:
  // The sink must outlive the decoder. Starts as Start(dotTicks) does.
  HandDecoder(KeyerEventSink* sink, uint16_t dotTicks);

  // Starts afresh, the key up, expecting a fist that keys dots of this
  // many ticks (the keyer's dot at its speed setting), dashes and letter
  // gaps of three dots and element gaps of one.
  void Start(uint16_t dotTicks);

  // One tick with the key down (a mark) or up (a space). automatic: the
  // mark is a dot whatever its length, one the keyer timed (a bug's dot
  // lever); a mark whose last tick down is not automatic (a bug's dash
  // lever that cut an automatic dot and carried it on) is the hand's.
  void Tick(bool keyDown, bool automatic = false);
  // A whole mark or space of this many ticks at once: the same events as
  // that many Ticks, in constant time.
  void Mark(uint32_t ticks) { Extend(true, ticks); }
  void Space(uint32_t ticks) { Extend(false, ticks); }

  // What it expects now, in sixteenths of a tick: a dot, a dash, and the
  // silences after which it ends a letter and a word.
  uint32_t dotLength() const { return marks_.shortMean(); }
  uint32_t dashLength() const { return marks_.longMean(); }
  uint32_t letterEndLength() const { return letterEnd_; }
  uint32_t wordEndLength() const { return wordEnd_; }

 private:
  void Extend(bool keyDown, uint32_t ticks);
  // The mark or space under way has ended: post a dot, learn its length.
  void EndRun();
  // Posts what the length of the run under way has decided.
  void Decide();
  void LearnMark();
  void LearnSpace();
  // The unit of the hand's timing, in sixteenths of a tick: a quarter of
  // a dot and a dash, the dot of an even fist and close to the unit of a
  // bug, whose short dots and long dashes it evens out.
  uint32_t Unit() const;
  // The space thresholds in ticks, from the gaps' means (held in parts of
  // the unit, so that they follow the marks' speed at once).
  void UpdateSpaceLengths();

  KeyerEventSink* sink_;
  LengthClasses marks_;
  uint32_t elementGap_ = 0;  // 256ths of the unit
  uint32_t letterGap_ = 0;
  uint32_t elementSpread_ = 0;  // mean deviation of the element gaps
  uint32_t letterEnd_ = 0;      // sixteenths of a tick
  uint32_t wordEnd_ = 0;
  bool keyDown_ = false;
  uint32_t run_ = 0;  // ticks of the mark or space under way
  bool dashPosted_ = false;
  bool automatic_ = false;     // the mark under way is the keyer's dot
  bool letterOpen_ = false;    // elements posted since the last LetterEnd
  bool wordOpen_ = false;      // a LetterEnd posted, its WordGap not yet
  bool spaceTimed_ = false;    // the space under way follows a mark
  bool lastTooShort_ = false;  // the last mark was too short to learn
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_HAND_DECODER_H_
