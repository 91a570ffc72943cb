#include "keyer/keyer.h"

#include <algorithm>

#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

KeyerRecord record;

// The counts live in 16-bit fields; every count is at least 1 so that no
// state that counts down starts at 0 and wraps round.
uint16_t TickField(int32_t ticks, int32_t least) {
  return static_cast<uint16_t>(std::clamp<int32_t>(ticks, least, UINT16_MAX));
}

// One tick off the current state's countdown; the new value.
uint16_t CountDown() {
  if (record.countdown > 0) --record.countdown;
  return record.countdown;
}

void ElementOn() {
  Host().ToneOn(record.pitch);
  SetKeyingLine(true);
}

void ElementOff() {
  Host().ToneOff();
  SetKeyingLine(false);
}

// Starts a dot or a dash. The element's own contact is not read again
// until late in the following space; with memory on, the opposite one is
// read all through the mark.
void StartElement(bool dot) {
  ElementOn();
  record.countdown = dot ? record.dotTicks : record.dashTicks;
  record.state = dot ? KeyerState::DotMark : KeyerState::DashMark;
  record.dotPending = false;
  record.dashPending = false;
  record.dotSampling = dot ? false : record.memory;
  record.dashSampling = dot ? record.memory : false;
  record.lastElement = dot ? KeyerElement::Dot : KeyerElement::Dash;
  PostEvent(dot ? Dot : Dash);
}

void StartDot() { StartElement(true); }

void StartDash() { StartElement(false); }

// Starts whichever element is pending, the dot first; false if none is.
bool StartPending() {
  if (record.dotPending) {
    StartDot();
  } else if (record.dashPending) {
    StartDash();
  } else {
    return false;
  }
  return true;
}

void StepMark() {
  if (CountDown() > 0) return;
  ElementOff();
  record.countdown = record.spaceTicks;
  record.state = KeyerState::ElementSpace;
}

void StepSpace() {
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
    record.state = KeyerState::LetterWait;
    record.countdown = record.letterWaitTicks;
  }
}

void StepLetterWait() {
  if (CountDown() > 0) {
    StartPending();
    return;
  }
  record.countdown = record.wordWaitTicks;
  record.state = KeyerState::WordWait;
  PostEvent(LetterEnd);
}

void StepWordWait() {
  if (CountDown() > 0) {
    StartPending();
    return;
  }
  record.state = KeyerState::Idle;
  PostEvent(WordGap);
}

}  // namespace

KeyerRecord& Keyer() { return record; }

void KeyerTick() {
  AdvanceClocks();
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

KeyerState CurrentKeyerState() {
  TickExclusion exclusion;
  return record.state;
}

}  // namespace paxmere
