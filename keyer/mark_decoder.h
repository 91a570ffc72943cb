// The seam between the keyer's hand-timed modes (a bug, a straight key) and
// what decodes them: in those modes the keyer does not know, when a mark
// starts, whether it is a dot or a dash, nor when a silence ends a letter.
// It tells a MarkDecoder, once every tick from inside its step, whether the
// key is down, and posts the events the decoder gives back, the same events
// the automatic modes post; the keyer's state follows them (LetterEnd leads
// to WordWait, WordGap to Idle). Until another is set, the decoder that
// follows the operator's speed (adaptive_mark_decoder.h) serves.

#ifndef PAXMERE_KEYER_MARK_DECODER_H_
#define PAXMERE_KEYER_MARK_DECODER_H_

#include <cstdint>

#include "keyer/keyer.h"
#include "platform/platform.h"

namespace paxmere {

// The events one tick gives, in the order they are to be posted.
struct DecodedEvents {
  static constexpr int kCapacity = 4;
  void Add(uint8_t code) {
    if (count < kCapacity) codes[count++] = code;
  }
  int count = 0;
  uint8_t codes[kCapacity] = {};
};

class MarkDecoder {
 public:
  virtual ~MarkDecoder() = default;

  // Forgets any mark or silence under way: the keyer has just taken up a
  // hand-timed mode, or was installed in one. keyer holds the timing at
  // the speed setting (dotTicks, dashTicks, spaceTicks, letterWaitTicks,
  // wordWaitTicks), a decoder's starting point.
  virtual void Restart(const KeyerRecord& keyer) REQUIRES(tickExcluded) = 0;

  // One tick. keyDown: a mark sounds in this tick (the tick in which a mark
  // stops counts as up, so a mark of n ticks is n ticks down). automatic: the
  // mark is a bug's automatic dot, exactly keyer.dotTicks long, unless the
  // bug's dash lever closes in it, which carries the mark on as the hand's
  // (automatic false from that tick). Adds what
  // the tick gives to *events: Dot or Dash for a mark (a Dash may come as
  // soon as the mark is too long for a dot, a Dot when it has ended), then
  // LetterEnd and WordGap once the silence is long enough, each once after
  // a mark. Called from the tick step: never allocates, locks or blocks.
  virtual void Tick(bool keyDown, bool automatic, const KeyerRecord& keyer,
                    DecodedEvents* events) REQUIRES(tickExcluded) = 0;
};

// The decoder of the hand-timed modes from now on; nullptr gives back the
// adaptive one. It must outlive its use; it is restarted at once.
void SetMarkDecoder(MarkDecoder* decoder) EXCLUDES(tickExcluded);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_MARK_DECODER_H_
