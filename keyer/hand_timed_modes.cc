#include "keyer/hand_timed_modes.h"

#include "keyer/adaptive_mark_decoder.h"
#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "keyer/keying_trace.h"
#include "keyer/mark_decoder.h"

namespace paxmere {

namespace {

AdaptiveMarkDecoder adaptiveDecoder GUARDED_BY(tickExcluded);
MarkDecoder* decoder GUARDED_BY(tickExcluded) = &adaptiveDecoder;
// When the last mark ended, for the trace once the decoder has said what
// it was.
uint32_t markEnd GUARDED_BY(tickExcluded) = 0;
// The decoder may name a mark while it still sounds (a dash, once it is
// too long for a dot); the trace has it when it ends.
bool kindPending GUARDED_BY(tickExcluded) = false;
KeyerElement pendingKind GUARDED_BY(tickExcluded) = KeyerElement::Dot;
// The state the silence has reached by the decoder's events while the
// bug's space after a mark still runs: a LetterEnd or a WordGap posted in
// it is not lost when the space ends.
KeyerState afterSpace GUARDED_BY(tickExcluded) = KeyerState::LetterWait;

void KeyDown(KeyerRecord& keyer) REQUIRES(tickExcluded) {
  Host().ToneOn(keyer.pitch);
  SetKeyingLine(true);
  TraceKeying(TraceStep::MarkStart);
}

void KeyUp() REQUIRES(tickExcluded) {
  Host().ToneOff();
  SetKeyingLine(false);
  markEnd = TraceTick();
  if (kindPending) TraceMarkEndAt(pendingKind, markEnd);
  kindPending = false;
}

bool Sounding(const KeyerRecord& keyer) {
  return keyer.state == KeyerState::HandMark ||
         keyer.state == KeyerState::DotMark;
}

void TraceMark(const KeyerRecord& keyer, KeyerElement kind)
    REQUIRES(tickExcluded) {
  if (Sounding(keyer)) {
    kindPending = true;
    pendingKind = kind;
  } else {
    TraceMarkEndAt(kind, markEnd);
  }
}

void StartHandMark(KeyerRecord& keyer) REQUIRES(tickExcluded) {
  // A bug's dash lever closed while an automatic dot sounds cuts the dot
  // and carries its mark on: the tone is already on.
  if (keyer.state != KeyerState::DotMark) KeyDown(keyer);
  keyer.state = KeyerState::HandMark;
  keyer.lastElement = KeyerElement::Dash;
  afterSpace = KeyerState::LetterWait;
}

void StartAutomaticDot(KeyerRecord& keyer) REQUIRES(tickExcluded) {
  KeyDown(keyer);
  keyer.countdown = keyer.dotTicks;
  keyer.state = KeyerState::DotMark;
  keyer.lastElement = KeyerElement::Dot;
  afterSpace = KeyerState::LetterWait;
}

// The silence after a bug's mark: a full space of the keyer's before an
// automatic dot may follow.
void StartSpace(KeyerRecord& keyer) REQUIRES(tickExcluded) {
  keyer.countdown = keyer.spaceTicks;
  keyer.state = KeyerState::ElementSpace;
}

// Where a mark may begin: the hand's contact first, since it sounds at
// once, else the bug's dot lever. False if neither is closed.
bool StartMark(KeyerRecord& keyer, bool hand, bool dotLever)
    REQUIRES(tickExcluded) {
  if (hand) {
    StartHandMark(keyer);
  } else if (dotLever) {
    StartAutomaticDot(keyer);
  } else {
    return false;
  }
  return true;
}

// The silence within a letter and after it follows the decoder.
void TakeEvent(KeyerRecord& keyer, uint8_t code) REQUIRES(tickExcluded) {
  PostEvent(code);
  switch (code) {
    case Dot:
      TraceMark(keyer, KeyerElement::Dot);
      break;
    case Dash:
      TraceMark(keyer, KeyerElement::Dash);
      break;
    case LetterEnd:
      TraceKeying(TraceStep::LetterEnd);
      break;
    case WordGap:
      TraceKeying(TraceStep::WordGap);
      break;
  }
  if (keyer.state == KeyerState::ElementSpace) {
    if (code == LetterEnd) afterSpace = KeyerState::WordWait;
    if (code == WordGap) afterSpace = KeyerState::Idle;
  } else if (code == LetterEnd && keyer.state == KeyerState::LetterWait) {
    keyer.state = KeyerState::WordWait;
  } else if (code == WordGap && (keyer.state == KeyerState::LetterWait ||
                                 keyer.state == KeyerState::WordWait)) {
    keyer.state = KeyerState::Idle;
  }
}

}  // namespace

void HandTimedModeTick(KeyerRecord& keyer, bool dot, bool dash) {
  bool straight = keyer.mode == KeyerMode::StraightKey;
  bool hand = straight ? dot : dash;
  bool dotLever = !straight && dot;
  switch (keyer.state) {
    case KeyerState::Idle:
    case KeyerState::LetterWait:
    case KeyerState::WordWait:
      StartMark(keyer, hand, dotLever);
      break;
    case KeyerState::HandMark:
      if (hand) break;
      KeyUp();
      // A bug's automatic dots resume a full space after its dash lever
      // opens; a straight key's silence is the hand's.
      if (straight) {
        keyer.state = KeyerState::LetterWait;
      } else {
        StartSpace(keyer);
      }
      break;
    case KeyerState::DotMark:
      // The bug's dash lever is a straight key beside the dot paddle: it
      // sounds the moment it closes, and the automatic dot stops.
      if (hand) {
        StartHandMark(keyer);
        break;
      }
      if (keyer.countdown > 0) --keyer.countdown;
      if (keyer.countdown > 0) break;
      KeyUp();
      StartSpace(keyer);
      break;
    case KeyerState::ElementSpace:
      // The space after a bug's mark is the keyer's for its dot lever; the
      // dash lever sounds in it at once.
      if (hand) {
        StartHandMark(keyer);
        break;
      }
      if (keyer.countdown > 0) --keyer.countdown;
      if (keyer.countdown > 0) break;
      if (!StartMark(keyer, hand, dotLever)) keyer.state = afterSpace;
      break;
    case KeyerState::DashMark:  // never entered in these modes
      break;
  }
  DecodedEvents events;
  bool automatic = keyer.state == KeyerState::DotMark;
  decoder->Tick(Sounding(keyer), automatic, keyer, &events);
  for (int i = 0; i < events.count; ++i) TakeEvent(keyer, events.codes[i]);
}

void RestartMarkDecoder(const KeyerRecord& keyer) {
  kindPending = false;
  afterSpace = KeyerState::LetterWait;
  decoder->Restart(keyer);
}

void SetMarkDecoder(MarkDecoder* next) {
  TickExclusion exclusion;
  decoder = next ? next : &adaptiveDecoder;
  decoder->Restart(KeyerInTick());
}

}  // namespace paxmere
