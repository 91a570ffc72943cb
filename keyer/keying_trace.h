// What the keyer sent, step by step and stamped with the tick it happened
// in: each mark's start and its end with the element it was, each letter
// end and word gap. The tick step records it as it keys (a fixed ring, so
// it never allocates or waits); keying practice clears it at "Begin" and
// takes it while the user keys, to measure the user's fist from it
// (fist_tally.h). Marks are timed at the tone, whoever times them, so the
// same trace serves every way of keying.

#ifndef PAXMERE_KEYER_KEYING_TRACE_H_
#define PAXMERE_KEYER_KEYING_TRACE_H_

#include <cstdint>

#include "keyer/keyer.h"
#include "platform/platform.h"

namespace paxmere {

enum class TraceStep : uint8_t {
  MarkStart = 0,
  DotEnd = 1,
  DashEnd = 2,
  LetterEnd = 3,
  WordGap = 4,
};

struct TraceRecord {
  TraceStep step = TraceStep::MarkStart;
  // The trace clock's tick; differences are right across its wrap.
  uint32_t tick = 0;
  bool operator==(const TraceRecord&) const = default;
};

// Records the ring holds. While it is full what comes next is dropped
// and counted (TraceDropped), as the event queue drops.
inline constexpr int kTraceSlots = 256;

// --- The tick step. ---

// One tick of the trace clock; KeyerTick calls it every tick.
void AdvanceTraceClock() REQUIRES(tickExcluded);
// Records step at the present tick.
void TraceKeying(TraceStep step) REQUIRES(tickExcluded);
// The mark that ends now, as the element it sounded.
void TraceMarkEnd(KeyerElement element) REQUIRES(tickExcluded);
// The present tick of the trace clock, and a mark that ended at tick: the
// hand-timed modes know what a mark was only once their decoder says.
uint32_t TraceTick() REQUIRES(tickExcluded);
void TraceMarkEndAt(KeyerElement element, uint32_t tick) REQUIRES(tickExcluded);

// --- The foreground. ---

// Empties the ring and forgets what was dropped.
void ClearKeyingTrace() EXCLUDES(tickExcluded);
// Moves up to capacity of the oldest records into out, oldest first;
// returns how many.
int TakeKeyingTrace(TraceRecord* out, int capacity) EXCLUDES(tickExcluded);
// Records lost to a full ring since the last clear.
uint32_t TraceDropped() EXCLUDES(tickExcluded);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYING_TRACE_H_
