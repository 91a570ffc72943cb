// The electronic iambic keyer: a six-state machine stepped once per tick
// that turns the two paddle contacts into timed dots and dashes, switches
// the sidetone and the keying line, and posts KeyerEvents. The tick handler
// (keyer_port.h) steps it; the foreground only applies settings and reads
// the state.

#ifndef PAXMERE_KEYER_KEYER_H_
#define PAXMERE_KEYER_KEYER_H_

#include <cstdint>

namespace paxmere {

enum class KeyerState : uint8_t {
  Idle = 0,
  DotMark = 1,
  DashMark = 2,
  ElementSpace = 3,
  LetterWait = 4,
  WordWait = 5,
};

// The kind of an element the keyer sounds.
enum class KeyerElement : uint8_t { Dot = 1, Dash = 2 };

// The keyer's one record. The tick counts are 16 bits wide so that speed 40
// with a large dash ratio (more than 255 ticks) does not wrap.
struct KeyerRecord {
  KeyerState state = KeyerState::Idle;
  KeyerElement lastElement = KeyerElement::Dot;  // the one started last
  uint16_t countdown = 0;
  uint16_t dotTicks = 1;
  uint16_t dashTicks = 3;
  uint16_t spaceTicks = 2;
  uint16_t halfSpaceTicks = 1;
  uint16_t letterWaitTicks = 1;
  uint16_t wordWaitTicks = 3;
  bool dotSampling = true;
  bool dashSampling = true;
  bool dotPending = false;
  bool dashPending = false;
  uint16_t pitch = 800;
  bool inverted = false;
  bool memory = true;
};

// The global keyer record. Only the tick step writes the machine's fields;
// the foreground writes the settings through ApplyKeyerSettings and the
// toggles, each under the tick exclusion. The foreground reads the state
// through CurrentKeyerState; inverted and memory, which only it writes, it
// may read directly.
KeyerRecord& Keyer();

// One tick of the keyer: clocks, contact sampling, state step.
void KeyerTick();

// Converts the user's settings into tick counts. A speed of 0 or below is
// taken as 1 so that nothing divides by zero, and every count is at least
// 1 (the space at least 2) so that none starts at 0 and wraps round when
// counted down. A running element keeps its countdown; the new counts
// apply from the next state change, the pitch from the next element.
void ApplyKeyerSettings(int16_t speed, int16_t pitch, int16_t dashRatio,
                        int16_t gapRatio);

// The keyer state as the foreground may read it (under the tick exclusion).
KeyerState CurrentKeyerState();

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_H_
