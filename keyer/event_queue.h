// The meeting point of the tick step and the foreground: a ring of 100
// KeyerEvents posted by the keyer and taken by the character reader, the
// 16-bit tick counter for short waits and the countdown for timed
// exercises. Every foreground wait here goes through Host().WaitUntil().
// The event count and the tick counter are atomic, so the foreground reads
// them without a lock; removal, a look at the oldest event, emptying and
// the countdown take the tick exclusion.

#ifndef PAXMERE_KEYER_EVENT_QUEUE_H_
#define PAXMERE_KEYER_EVENT_QUEUE_H_

#include <cstdint>

#include "base/tick.h"
#include "platform/platform.h"

namespace paxmere {

enum KeyerEvent : uint8_t {
  Dot = 1,
  Dash = 2,
  LetterEnd = 3,
  WordGap = 4,
};

inline constexpr int kEventSlots = 100;

// Appends an event; dropped when 100 are waiting. Tick step only.
void PostEvent(uint8_t code) REQUIRES(tickExcluded);
// Waits until an event is queued, removes the oldest and returns it.
uint8_t NextEvent() EXCLUDES(tickExcluded);
// The oldest queued event, left in place; only when PendingEvents() > 0.
uint8_t PeekEvent() EXCLUDES(tickExcluded);
// Number of queued events, 0 to 100.
int PendingEvents();
// Drops the letters typed ahead (Platform::DropTypedAhead), waits until the
// keyer is Idle, then empties the queue.
void FlushEvents() EXCLUDES(tickExcluded);
// Empties the queue at once (installation).
void ResetEventQueue() REQUIRES(tickExcluded);

// The clock part of one tick; the first thing KeyerTick does.
void AdvanceClocks() REQUIRES(tickExcluded);
uint16_t TickCount();
void ResetTickCount();
// seconds * 1000000 div 3414 ticks, formed in 64 bits; below 0 counts as 0.
void SetCountdownSeconds(int16_t seconds) EXCLUDES(tickExcluded);
// Whole seconds left, truncating.
int16_t CountdownSeconds() EXCLUDES(tickExcluded);
// The countdown in ticks (for tests and pauses).
int32_t CountdownTicks() EXCLUDES(tickExcluded);
void SetCountdownTicks(int32_t ticks) EXCLUDES(tickExcluded);

// ResetTickCount, then wait while TickCount() < MsToTicks(ms).
void WaitTicksMs(int16_t ms);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_EVENT_QUEUE_H_
