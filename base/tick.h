// The tick: one period of the reprogrammed system timer, the program's one
// unit of time, and the two ways of turning milliseconds into ticks. Every
// layer that counts time includes it.

#ifndef PAXMERE_BASE_TICK_H_
#define PAXMERE_BASE_TICK_H_

#include <cstdint>

namespace paxmere {

// Microseconds of one tick, counted everywhere as exactly this.
inline constexpr int kTickMicroseconds = 3414;

// (ms * 1000) div 3414: the whole ticks within ms. The trainer's own waits
// and timings count with it.
constexpr int32_t MsToTicks(int16_t ms) {
  return int32_t{ms} * 1000 / kTickMicroseconds;
}

// The ticks that last at least ms, rounded up; none for ms <= 0. For the
// simulated machine's delays and its scripts' durations.
constexpr uint64_t TicksForMs(int64_t ms) {
  if (ms <= 0) return 0;
  return (static_cast<uint64_t>(ms) * 1000 + kTickMicroseconds - 1) /
         kTickMicroseconds;
}

}  // namespace paxmere

#endif  // PAXMERE_BASE_TICK_H_
