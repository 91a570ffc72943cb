#include "keyer/keyer.h"

#include <algorithm>
#include <atomic>

#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "keyer/keying_trace.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

KeyerRecord record GUARDED_BY(tickExcluded);
// Single flags the foreground stores and reads without the exclusion.
std::atomic<bool> inverted{false};
std::atomic<bool> memory{true};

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
  bool memorised = KeyerMemory();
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

void StepSpace() REQUIRES(tickExcluded) {
  uint16_t left = CountDown();
  if (left < record.halfSpaceTicks || !KeyerMemory()) {
    record.dotSampling = true;
    record.dashSampling = true;
  }
  if (left > 0) return;
  // Squeezing both paddles alternates: the element opposite to the last
  // one wins.
  if (record.lastElement == KeyerElement::Dot && record.dashPending) {
    StartDash();
  } else if (!StartPending()) {
    record.state = KeyerState::LetterWait;
    record.countdown = record.letterWaitTicks;
  }
}

void StepLetterWait() REQUIRES(tickExcluded) {
  if (CountDown() > 0) {
    StartPending();
    return;
  }
  record.countdown = record.wordWaitTicks;
  record.state = KeyerState::WordWait;
  PostEvent(LetterEnd);
  TraceKeying(TraceStep::LetterEnd);
}

void StepWordWait() REQUIRES(tickExcluded) {
  if (CountDown() > 0) {
    StartPending();
    return;
  }
  record.state = KeyerState::Idle;
  PostEvent(WordGap);
  TraceKeying(TraceStep::WordGap);
}

}  // namespace

void KeyerTick() {
  AdvanceClocks();
  AdvanceTraceClock();
  if (!record.dotPending && record.dotSampling) {
    record.dotPending = DotClosed();
  }
  if (!record.dashPending && record.dashSampling) {
    record.dashPending = DashClosed();
  }
  switch (record.state) {
    case KeyerState::Idle:
      StartPending();
      break;
    case KeyerState::DotMark:
    case KeyerState::DashMark:
      StepMark();
      break;
    case KeyerState::ElementSpace:
      StepSpace();
      break;
    case KeyerState::LetterWait:
      StepLetterWait();
      break;
    case KeyerState::WordWait:
      StepWordWait();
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
  TickExclusion exclusion;
  record.pitch = static_cast<uint16_t>(pitch);
  record.dotTicks = dot;
  record.dashTicks = dash;
  record.spaceTicks = space;
  record.halfSpaceTicks = space / 2;
  record.letterWaitTicks = dot;
  record.wordWaitTicks = dash;
}

void ResetKeyerMachine() {
  record.state = KeyerState::Idle;
  record.dotSampling = true;
  record.dashSampling = true;
  record.dotPending = false;
  record.dashPending = false;
}

KeyerState CurrentKeyerState() {
  TickExclusion exclusion;
  return record.state;
}

KeyerState KeyerStateInTick() { return record.state; }

KeyerRecord KeyerSnapshot() {
  TickExclusion exclusion;
  return record;
}

bool KeyerInverted() { return inverted.load(std::memory_order_relaxed); }

bool KeyerMemory() { return memory.load(std::memory_order_relaxed); }

void SetKeyerInverted(bool on) {
  inverted.store(on, std::memory_order_relaxed);
}

void SetKeyerMemory(bool on) { memory.store(on, std::memory_order_relaxed); }

}  // namespace paxmere
