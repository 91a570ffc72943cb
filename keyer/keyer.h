// The electronic iambic keyer: a state machine stepped once per tick that
// turns the two paddle contacts into timed dots and dashes, switches the
// sidetone and the keying line, and posts KeyerEvents. Besides its own way
// of keying (dot and dash memory, a squeeze alternating) it keys as iambic
// A and B, Ultimatic, a bug or a straight key (keyer_mode choices); the
// hand-timed marks of the last two are decoded behind mark_decoder.h. The
// tick handler (keyer_port.h) steps it; the foreground only applies
// settings and reads the state.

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
  // A mark the hand times (a bug's dash lever, a straight key): it sounds
  // while the contact is closed. Only the hand-timed modes enter it.
  HandMark = 6,
};

// How the keyer turns the contacts into elements, numbered as the
// configuration stores them.
enum class KeyerMode : uint8_t {
  // The trainer's own keyer: dot and dash memory (when enabled), a squeeze
  // alternating, each contact latched while it is sampled.
  Standard = 0,
  // The contacts as they are at each element's end: a squeeze alternates;
  // on release the element under way ends and nothing follows.
  IambicA = 1,
  // As IambicA, but a squeeze seen during an element and released before
  // its end adds one opposite element.
  IambicB = 2,
  // With both levers closed, the one closed last repeats.
  Ultimatic = 3,
  // The dot lever makes automatic dots, the dash lever sounds while held.
  Bug = 4,
  // One contact, the dot line, sounds while closed.
  StraightKey = 5,
};
inline constexpr int kKeyerModes = 6;

// The mode numbered number; any other number gives Standard.
KeyerMode KeyerModeFromNumber(int number);
// The modes whose marks (some or all) the hand times.
bool HandTimed(KeyerMode mode);

// The kind of an element the keyer sounds.
enum class KeyerElement : uint8_t { Dot = 1, Dash = 2 };

// The keyer's one record. The tick counts are 16 bits wide so that speed 40
// with a large dash ratio (more than 255 ticks) does not wrap. Only the tick
// step writes the machine's fields; the foreground writes the settings
// through ApplyKeyerSettings, under the tick exclusion. The wiring options
// and the chosen mode are kept beside it (KeyerInverted, KeyerMemory,
// KeyerModeSetting).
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
  // The mode in force. A mode chosen is taken up when the keyer is at rest
  // (Idle), so that no element or letter is cut by the change.
  KeyerMode mode = KeyerMode::Standard;
  // What the modes other than Standard read of the paddle: the contacts in
  // this tick, a squeeze seen during the element under way (iambic B), and
  // the lever closed last (Ultimatic).
  bool dotClosed = false;
  bool dashClosed = false;
  bool squeezed = false;
  KeyerElement lastClosed = KeyerElement::Dot;
  // The wiring options and the mode chosen as the tick step has them: the
  // foreground's (KeyerInverted, KeyerMemory, KeyerModeSetting) as
  // requested of it (Platform::RequestTick), at once but on a platform
  // whose tick runs elsewhere.
  bool inverted = false;
  bool memory = true;
  KeyerMode chosenMode = KeyerMode::Standard;
};

// One tick of the keyer: clocks, contact sampling, state step.
void KeyerTick() REQUIRES(tickExcluded);

// Puts the machine at rest: Idle, both contacts sampled, nothing pending,
// the chosen mode in force. Installation calls it before the first tick
// the keyer sees.
void ResetKeyerMachine() REQUIRES(tickExcluded);

// What the foreground's requests do, on the tick's side
// (Platform::RequestTick): the counts of ApplyKeyerSettings, the mode and
// the two wiring options.
void TakeKeyerSettings(uint16_t dotTicks, uint16_t dashTicks,
                       uint16_t spaceTicks, uint16_t pitch)
    REQUIRES(tickExcluded);
void TakeKeyerMode(KeyerMode mode) REQUIRES(tickExcluded);
void TakeKeyerWiring(bool inverted, bool memory) REQUIRES(tickExcluded);

// Converts the user's settings into tick counts. A speed of 0 or below is
// taken as 1 so that nothing divides by zero, and every count is at least
// 1 (the space at least 2) so that none starts at 0 and wraps round when
// counted down. A running element keeps its countdown; the new counts
// apply from the next state change, the pitch from the next element. In a
// hand-timed mode a new speed restarts the decoder of the marks from it.
void ApplyKeyerSettings(int16_t speed, int16_t pitch, int16_t dashRatio,
                        int16_t gapRatio) EXCLUDES(tickExcluded);

// The keyer state as the foreground reads it, under the tick exclusion.
KeyerState CurrentKeyerState() EXCLUDES(tickExcluded);
// A copy of the whole record, taken under the tick exclusion.
KeyerRecord KeyerSnapshot() EXCLUDES(tickExcluded);
// The record as what runs inside the tick step ahead of the keyer (the
// typed-letter operator) reads it.
const KeyerRecord& KeyerInTick() REQUIRES(tickExcluded);

// The wiring options: the contacts swapped, and the paddle memory. Only the
// foreground writes them, each with one store, and it reads them at any
// time; the tick step takes them as requested (its copies in the record),
// and reads them at their next use.
bool KeyerInverted();
bool KeyerMemory();
void SetKeyerInverted(bool on);
void SetKeyerMemory(bool on);
// The mode chosen; the keyer takes it up at its next rest after the
// request.
KeyerMode KeyerModeSetting();
void SetKeyerMode(KeyerMode mode);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_H_
