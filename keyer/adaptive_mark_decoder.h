// The decoder the keyer's hand-timed modes (a bug, a straight key) use:
// the hand decoder (hand_decoder.h), which follows the operator's speed
// from the keyer's speed setting on, behind the keyer's seam for hand-timed
// marks (mark_decoder.h). hand_timed_modes.cc holds the one instance.

#ifndef PAXMERE_KEYER_ADAPTIVE_MARK_DECODER_H_
#define PAXMERE_KEYER_ADAPTIVE_MARK_DECODER_H_

#include "keyer/hand_decoder.h"
#include "keyer/mark_decoder.h"

namespace paxmere {

class AdaptiveMarkDecoder : public MarkDecoder {
 public:
  void Restart(const KeyerRecord& keyer) override REQUIRES(tickExcluded);
  void Tick(bool keyDown, bool automatic, const KeyerRecord& keyer,
            DecodedEvents* events) override REQUIRES(tickExcluded);

 private:
  // Hands the decoder's events to the tick under way.
  class Collector : public KeyerEventSink {
   public:
    void Post(KeyerEvent event) override {
      if (events) events->Add(event);
    }
    DecodedEvents* events = nullptr;
  };

  Collector collector_;
  HandDecoder decoder_{&collector_, 1};
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_ADAPTIVE_MARK_DECODER_H_
