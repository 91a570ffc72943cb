/*
 * Lends the caller's event list to the collector for one tick; outside it the pointer is null and
 * posts are dropped.
 */
#include "keyer/adaptive_mark_decoder.h"

namespace paxmere {

void AdaptiveMarkDecoder::Restart(const KeyerRecord& keyer) {
  decoder_.Start(keyer.dotTicks);
}

void AdaptiveMarkDecoder::Tick(bool keyDown, bool automatic, const KeyerRecord&,
                               DecodedEvents* events) {
  collector_.events = events;
  decoder_.Tick(keyDown, automatic);
  collector_.events = nullptr;
}

}  // namespace paxmere
