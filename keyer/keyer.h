// The electronic iambic keyer: a six-state machine stepped once per tick
// that turns the two paddle contacts into timed dots and dashes, switches
// the sidetone and the keying line, and posts KeyerEvents. The tick handler
// (keyer_port.h) steps it; the foreground only applies settings and reads
// the state.

#ifndef PAXMERE_KEYER_KEYER_H_
#define PAXMERE_KEYER_KEYER_H_

#include <cstdint>

#include "platform/platform.h"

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
// with a large dash ratio (more than 255 ticks) does not wrap. Only the tick
// step writes the machine's fields; the foreground writes the settings
// through ApplyKeyerSettings, under the tick exclusion. The two wiring
// options are kept beside it (KeyerInverted, KeyerMemory).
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
};

// One tick of the keyer: clocks, contact sampling, state step.
void KeyerTick() REQUIRES(tickExcluded);

// Puts the machine at rest: Idle, both contacts sampled, nothing pending.
// Installation calls it before the first tick the keyer sees.
void ResetKeyerMachine() REQUIRES(tickExcluded);

// Converts the user's settings into tick counts. A speed of 0 or below is
// taken as 1 so that nothing divides by zero, and every count is at least
// 1 (the space at least 2) so that none starts at 0 and wraps round when
// counted down. A running element keeps its countdown; the new counts
// apply from the next state change, the pitch from the next element.
void ApplyKeyerSettings(int16_t speed, int16_t pitch, int16_t dashRatio,
                        int16_t gapRatio) EXCLUDES(tickExcluded);

// The keyer state as the foreground reads it, under the tick exclusion.
KeyerState CurrentKeyerState() EXCLUDES(tickExcluded);
// The same, read by what runs inside the tick step ahead of the keyer (the
// keyboard paddle's operator).
KeyerState KeyerStateInTick() REQUIRES(tickExcluded);
// A copy of the whole record, taken under the tick exclusion.
KeyerRecord KeyerSnapshot() EXCLUDES(tickExcluded);

// The wiring options: the contacts swapped, and the paddle memory. Only the
// foreground writes them, each with one store, and it reads them at any
// time; the tick step reads them at their next use.
bool KeyerInverted();
bool KeyerMemory();
void SetKeyerInverted(bool on);
void SetKeyerMemory(bool on);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_H_
