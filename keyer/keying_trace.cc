/*
 * Holds stamped keying records in a fixed ring: the tick step appends at the end, the foreground
 * takes from the front or clears, and the tick exclusion keeps the two apart.
 */
#include "keyer/keying_trace.h"

#include <array>

namespace paxmere {

namespace {

// The ring and its clock belong to the tick step; the foreground touches
// them only under the tick exclusion.
std::array<TraceRecord, kTraceSlots> ring GUARDED_BY(tickExcluded);
int first GUARDED_BY(tickExcluded) = 0;
int count GUARDED_BY(tickExcluded) = 0;
uint32_t dropped GUARDED_BY(tickExcluded) = 0;
uint32_t clock GUARDED_BY(tickExcluded) = 0;

}  // namespace

void AdvanceTraceClock() { ++clock; }

namespace {

void Record(TraceStep step, uint32_t tick) REQUIRES(tickExcluded) {
  if (count == kTraceSlots) {
    ++dropped;
    return;
  }
  // With first 250 and count 10 the slot is 260 % 256 = 4.
  ring[(first + count) % kTraceSlots] = {step, tick};
  ++count;
}

}  // namespace

void TraceKeying(TraceStep step) { Record(step, clock); }

void TraceMarkEnd(KeyerElement element) { TraceMarkEndAt(element, clock); }

uint32_t TraceTick() { return clock; }

void TraceMarkEndAt(KeyerElement element, uint32_t tick) {
  Record(element == KeyerElement::Dot ? TraceStep::DotEnd : TraceStep::DashEnd,
         tick);
}

// The clock is left running, so ticks do not restart at 0.
void ClearKeyingTrace() {
  TickExclusion exclusion;
  first = 0;
  count = 0;
  dropped = 0;
}

int TakeKeyingTrace(TraceRecord* out, int capacity) {
  TickExclusion exclusion;
  int taken = 0;
  while (taken < capacity && count > 0) {
    out[taken++] = ring[first];
    first = (first + 1) % kTraceSlots;
    --count;
  }
  return taken;
}

// Taking records leaves this count as it is; only ClearKeyingTrace zeroes it.
uint32_t TraceDropped() {
  TickExclusion exclusion;
  return dropped;
}

}  // namespace paxmere
