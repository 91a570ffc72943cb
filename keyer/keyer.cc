#include "keyer/keyer.h"

#include <algorithm>
#include <atomic>

#include "keyer/event_queue.h"
#include "keyer/hand_timed_modes.h"
#include "keyer/keyer_port.h"
#include "keyer/keying_trace.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

KeyerRecord record GUARDED_BY(tickExcluded);
// Single flags the foreground stores and reads without the exclusion.
std::atomic<bool> inverted{false};
std::atomic<bool> memory{true};
std::atomic<KeyerMode> chosenMode{KeyerMode::Standard};

// The counts live in 16-bit fields; every count is at least 1 so that no
// state that counts down starts at 0 and wraps round.
uint16_t TickField(int32_t ticks, int32_t least) {
  return static_cast<uint16_t>(std::clamp<int32_t>(ticks, least, UINT16_MAX));
}

// One tick off the current state's countdown; the new value.
uint16_t CountDown() REQUIRES(tickExcluded) {
  if (record.countdown > 0) --record.countdown;
  return record.countdown;
}

void ElementOn() REQUIRES(tickExcluded) {
  Host().ToneOn(record.pitch);
  SetKeyingLine(true);
  TraceKeying(TraceStep::MarkStart);
}

void ElementOff(KeyerElement element) REQUIRES(tickExcluded) {
  Host().ToneOff();
  SetKeyingLine(false);
  TraceMarkEnd(element);
}

// Starts a dot or a dash. The element's own contact is not read again
// until late in the following space; with memory on, the opposite one is
// read all through the mark.
void StartElement(bool dot) REQUIRES(tickExcluded) {
  ElementOn();
  record.countdown = dot ? record.dotTicks : record.dashTicks;
  record.state = dot ? KeyerState::DotMark : KeyerState::DashMark;
  record.dotPending = false;
  record.dashPending = false;
  bool memorised = record.memory;
  record.dotSampling = dot ? false : memorised;
  record.dashSampling = dot ? memorised : false;
  record.lastElement = dot ? KeyerElement::Dot : KeyerElement::Dash;
  PostEvent(dot ? Dot : Dash);
}

void StartDot() REQUIRES(tickExcluded) { StartElement(true); }

void StartDash() REQUIRES(tickExcluded) { StartElement(false); }

// Starts whichever element is pending, the dot first; false if none is.
bool StartPending() REQUIRES(tickExcluded) {
  if (record.dotPending) {
    StartDot();
  } else if (record.dashPending) {
    StartDash();
  } else {
    return false;
  }
  return true;
}

void StepMark() REQUIRES(tickExcluded) {
  if (CountDown() > 0) return;
  ElementOff(record.state == KeyerState::DotMark ? KeyerElement::Dot
                                                 : KeyerElement::Dash);
  record.countdown = record.spaceTicks;
  record.state = KeyerState::ElementSpace;
}

void EnterLetterWait() REQUIRES(tickExcluded) {
  record.state = KeyerState::LetterWait;
  record.countdown = record.letterWaitTicks;
}

void StepSpace() REQUIRES(tickExcluded) {
  uint16_t left = CountDown();
  if (left < record.halfSpaceTicks || !record.memory) {
    record.dotSampling = true;
    record.dashSampling = true;
  }
  if (left > 0) return;
  // Squeezing both paddles alternates: the element opposite to the last
  // one wins.
  if (record.lastElement == KeyerElement::Dot && record.dashPending) {
    StartDash();
  } else if (!StartPending()) {
    EnterLetterWait();
  }
}

// What starts an element where a new one may begin: the letter's and the
// word's silence, and Idle.
using StartFn = bool (*)();

// In the tick that ends the letter's or the word's wait, the trainer's own
// keyer only latches the contacts (an element pressed there starts in the
// next tick); the lever modes read the levers in every tick, so startAtEnd
// starts an element in that tick too, the first of the next letter or
// word.
void StepLetterWait(StartFn start, bool startAtEnd) REQUIRES(tickExcluded) {
  if (CountDown() > 0) {
    start();
    return;
  }
  record.countdown = record.wordWaitTicks;
  record.state = KeyerState::WordWait;
  PostEvent(LetterEnd);
  TraceKeying(TraceStep::LetterEnd);
  if (startAtEnd) start();
}

void StepWordWait(StartFn start, bool startAtEnd) REQUIRES(tickExcluded) {
  if (CountDown() > 0) {
    start();
    return;
  }
  record.state = KeyerState::Idle;
  PostEvent(WordGap);
  TraceKeying(TraceStep::WordGap);
  if (startAtEnd) start();
}

// One step of the automatic modes' states; where an element may begin
// afresh and the end of an element's space are the mode's, and whether an
// element may begin in the tick a wait ends.
void StepStates(StartFn start, void (*stepSpace)(), bool startAtWaitEnd)
    REQUIRES(tickExcluded) {
  switch (record.state) {
    case KeyerState::Idle:
      start();
      break;
    case KeyerState::DotMark:
    case KeyerState::DashMark:
      StepMark();
      break;
    case KeyerState::ElementSpace:
      stepSpace();
      break;
    case KeyerState::LetterWait:
      StepLetterWait(start, startAtWaitEnd);
      break;
    case KeyerState::WordWait:
      StepWordWait(start, startAtWaitEnd);
      break;
    case KeyerState::HandMark:  // only the hand-timed modes enter it
      break;
  }
}

// The trainer's own keyer: contacts latched while they are sampled.
void StandardTick() REQUIRES(tickExcluded) {
  if (!record.dotPending && record.dotSampling) {
    record.dotPending = DotClosed();
  }
  if (!record.dashPending && record.dashSampling) {
    record.dashPending = DashClosed();
  }
  StepStates(&StartPending, &StepSpace, false);
}

// The element of a lever: the iambic modes and Ultimatic.
bool StartLever(KeyerElement element) REQUIRES(tickExcluded) {
  StartElement(element == KeyerElement::Dot);
  // A squeeze under way as the element starts belongs to it.
  record.squeezed = record.dotClosed && record.dashClosed;
  return true;
}

// Where an element may begin afresh: a lever closed alone gives its
// element; both give a dot in the iambic modes (as in the trainer's own),
// the one closed last in Ultimatic.
bool StartFresh() REQUIRES(tickExcluded) {
  if (record.dotClosed && record.dashClosed) {
    return StartLever(record.mode == KeyerMode::Ultimatic ? record.lastClosed
                                                          : KeyerElement::Dot);
  }
  if (record.dotClosed) return StartLever(KeyerElement::Dot);
  if (record.dashClosed) return StartLever(KeyerElement::Dash);
  return false;
}

KeyerElement Opposite(KeyerElement element) {
  return element == KeyerElement::Dot ? KeyerElement::Dash : KeyerElement::Dot;
}

// At the end of an element's space, from the levers as they are now.
bool StartAfterElement() REQUIRES(tickExcluded) {
  bool both = record.dotClosed && record.dashClosed;
  if (record.mode != KeyerMode::Ultimatic &&
      (both || (record.mode == KeyerMode::IambicB && record.squeezed))) {
    return StartLever(Opposite(record.lastElement));
  }
  return StartFresh();
}

void StepLeverSpace() REQUIRES(tickExcluded) {
  if (CountDown() > 0) return;
  if (!StartAfterElement()) EnterLetterWait();
}

// Iambic A and B, Ultimatic: the same timing as the trainer's own keyer,
// the levers read as they are in every tick, the ticks that end the
// letter's and the word's waits included.
void LeverTick() REQUIRES(tickExcluded) {
  bool dot = DotClosed();
  bool dash = DashClosed();
  bool dotNew = dot && !record.dotClosed;
  if (dotNew) {
    record.lastClosed = KeyerElement::Dot;
  } else if (dash && !record.dashClosed) {
    record.lastClosed = KeyerElement::Dash;
  }
  record.dotClosed = dot;
  record.dashClosed = dash;
  if (dot && dash) record.squeezed = true;
  StepStates(&StartFresh, &StepLeverSpace, true);
}

// What a mode keeps of the paddle between ticks, as at rest: both
// contacts sampled and open, nothing pending, no squeeze.
void ForgetThePaddle() REQUIRES(tickExcluded) {
  record.dotSampling = true;
  record.dashSampling = true;
  record.dotPending = false;
  record.dashPending = false;
  record.dotClosed = false;
  record.dashClosed = false;
  record.squeezed = false;
  record.lastClosed = KeyerElement::Dot;
}

// A mode chosen is taken up at rest, never in the middle of a letter, and
// starts from nothing the one before left (the lever modes leave the
// sampling of the trainer's own keyer off).
void TakeUpChosenMode() REQUIRES(tickExcluded) {
  KeyerMode chosen = record.chosenMode;
  if (record.state != KeyerState::Idle || chosen == record.mode) return;
  record.mode = chosen;
  ForgetThePaddle();
  if (HandTimed(chosen)) RestartMarkDecoder(record);
}

}  // namespace

KeyerMode KeyerModeFromNumber(int number) {
  if (number < 0 || number >= kKeyerModes) return KeyerMode::Standard;
  return static_cast<KeyerMode>(number);
}

bool HandTimed(KeyerMode mode) {
  return mode == KeyerMode::Bug || mode == KeyerMode::StraightKey;
}

void KeyerTick() {
  AdvanceClocks();
  AdvanceTraceClock();
  TakeUpChosenMode();
  switch (record.mode) {
    case KeyerMode::Standard:
      StandardTick();
      break;
    case KeyerMode::IambicA:
    case KeyerMode::IambicB:
    case KeyerMode::Ultimatic:
      LeverTick();
      break;
    case KeyerMode::Bug:
    case KeyerMode::StraightKey:
      HandTimedModeTick(record, DotClosed(), DashClosed());
      break;
  }
}

void ApplyKeyerSettings(int16_t speed, int16_t pitch, int16_t dashRatio,
                        int16_t gapRatio) {
  int32_t cpm = std::max<int16_t>(speed, 1);
  int32_t dotTicks = (6000 * 1000 / cpm) / kTickMicroseconds;
  uint16_t dot = TickField(dotTicks, 1);
  uint16_t dash = TickField(dashRatio * int32_t{dot} / 1000, 1);
  uint16_t space = TickField(gapRatio * int32_t{dot} / 1000, 2);
  // The tick step reads these fields on the other side of the exclusion.
  RequestKeyer(KeyerRequest::Settings,
               {dot, dash, space, static_cast<uint16_t>(pitch)});
}

void TakeKeyerSettings(uint16_t dot, uint16_t dash, uint16_t space,
                       uint16_t pitch) {
  // A hand-timed mode's decoder starts from the speed set: at start-up,
  // which applies the settings after installing the keyer, and whenever
  // the operator sets another.
  bool newSpeed = dot != record.dotTicks;
  record.pitch = pitch;
  record.dotTicks = dot;
  record.dashTicks = dash;
  record.spaceTicks = space;
  record.halfSpaceTicks = space / 2;
  record.letterWaitTicks = dot;
  record.wordWaitTicks = dash;
  if (newSpeed && HandTimed(record.mode)) RestartMarkDecoder(record);
}

void TakeKeyerMode(KeyerMode mode) { record.chosenMode = mode; }

void TakeKeyerWiring(bool on, bool memorised) {
  record.inverted = on;
  record.memory = memorised;
}

void ResetKeyerMachine() {
  record.state = KeyerState::Idle;
  ForgetThePaddle();
  record.mode = record.chosenMode;
  if (HandTimed(record.mode)) RestartMarkDecoder(record);
}

KeyerState CurrentKeyerState() {
  TickExclusion exclusion;
  return record.state;
}

KeyerRecord KeyerSnapshot() {
  TickExclusion exclusion;
  return record;
}

const KeyerRecord& KeyerInTick() { return record; }

bool KeyerInverted() { return inverted.load(std::memory_order_relaxed); }

bool KeyerMemory() { return memory.load(std::memory_order_relaxed); }

void SetKeyerInverted(bool on) {
  inverted.store(on, std::memory_order_relaxed);
  RequestKeyer(KeyerRequest::Wiring, {on, KeyerMemory()});
}

void SetKeyerMemory(bool on) {
  memory.store(on, std::memory_order_relaxed);
  RequestKeyer(KeyerRequest::Wiring, {KeyerInverted(), on});
}

KeyerMode KeyerModeSetting() {
  return chosenMode.load(std::memory_order_relaxed);
}

void SetKeyerMode(KeyerMode mode) {
  chosenMode.store(mode, std::memory_order_relaxed);
  RequestKeyer(KeyerRequest::Mode, {static_cast<int32_t>(mode)});
}

}  // namespace paxmere
