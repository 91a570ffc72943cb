#include "keyer/event_queue.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "keyer/keyer.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

// The ring. The tick step stores a code in its slot before it publishes the
// larger count (release), and the foreground reads the slot only after it
// has seen that count (acquire), so a slot is never read half written.
// inIndex is the tick step's and outIndex the foreground's; the foreground
// moves outIndex and resets both only with the tick step excluded.
std::array<uint8_t, kEventSlots> slots GUARDED_BY(tickExcluded);
std::atomic<int> eventCount{0};
int inIndex GUARDED_BY(tickExcluded) = 0;
int outIndex GUARDED_BY(tickExcluded) = 0;

// A single atomic value each, so the foreground reads and resets the tick
// counter without a lock; the countdown is wider than one indivisible
// access on the original machine and is only touched under the exclusion.
std::atomic<uint16_t> tickCount{0};
int32_t countdown GUARDED_BY(tickExcluded) = 0;

int NextSlot(int index) { return index + 1 == kEventSlots ? 0 : index + 1; }

}  // namespace

void PostEvent(uint8_t code) {
  int count = eventCount.load(std::memory_order_relaxed);
  if (count >= kEventSlots) return;
  slots[inIndex] = code;
  inIndex = NextSlot(inIndex);
  eventCount.store(count + 1, std::memory_order_release);
}

uint8_t NextEvent() {
  Host().WaitUntil([] { return PendingEvents() > 0; });
  TickExclusion exclusion;
  uint8_t code = slots[outIndex];
  outIndex = NextSlot(outIndex);
  eventCount.fetch_sub(1, std::memory_order_relaxed);
  return code;
}

uint8_t PeekEvent() {
  TickExclusion exclusion;
  return slots[outIndex];
}

int PendingEvents() { return eventCount.load(std::memory_order_acquire); }

void FlushEvents() {
  // Letters typed ahead would keep the keyer busy and be thrown away with
  // the rest; what is typed after the flush is the user's next answer.
  Host().DropTypedAhead();
  Host().WaitUntil([] { return CurrentKeyerState() == KeyerState::Idle; });
  TickExclusion exclusion;
  ResetEventQueue();
}

void ResetEventQueue() {
  eventCount.store(0, std::memory_order_relaxed);
  inIndex = 0;
  outIndex = 0;
}

void AdvanceClocks() {
  tickCount.fetch_add(1, std::memory_order_relaxed);
  if (countdown > 0) --countdown;
}

uint16_t TickCount() { return tickCount.load(std::memory_order_relaxed); }

void ResetTickCount() { tickCount.store(0, std::memory_order_relaxed); }

void SetCountdownSeconds(int16_t seconds) {
  // An hour of microseconds does not fit in 32 bits.
  int64_t ticks =
      int64_t{std::max<int16_t>(seconds, 0)} * 1000000 / kTickMicroseconds;
  SetCountdownTicks(static_cast<int32_t>(ticks));
}

int16_t CountdownSeconds() {
  int64_t seconds = int64_t{CountdownTicks()} * kTickMicroseconds / 1000000;
  return static_cast<int16_t>(std::min<int64_t>(seconds, INT16_MAX));
}

int32_t CountdownTicks() {
  TickExclusion exclusion;
  return countdown;
}

void SetCountdownTicks(int32_t ticks) {
  TickExclusion exclusion;
  countdown = std::max(ticks, 0);
}

void WaitTicksMs(int16_t ms) {
  ResetTickCount();
  int32_t target = MsToTicks(ms);
  Host().WaitUntil([target] { return TickCount() >= target; });
}

}  // namespace paxmere
