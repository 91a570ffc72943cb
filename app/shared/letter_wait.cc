/*
 * Waits on the keyer's queue against the tick counter, which WaitForLetter resets before each
 * wait; WaitForEvent leaves it running, so its ticks are an absolute count.
 */
#include "app/shared/letter_wait.h"

#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "platform/platform.h"

namespace paxmere {

bool WaitForEvent(int32_t ticks) {
  while (PendingEvents() == 0) {
    if (TickCount() >= ticks) return false;
    PollBreak();
    Host().WaitUntil([ticks] {
      // The break flag also ends this wait, so that PollBreak sees it on the next pass.
      return PendingEvents() > 0 || TickCount() >= ticks || Host().BreakFlag();
    });
  }
  return true;
}

bool WaitForLetter(int32_t patienceTicks) {
  for (;;) {
    ResetTickCount();
    if (!WaitForEvent(patienceTicks)) return false;
    if (PeekEvent() != WordGap) return true;
    NextEvent();
  }
}

}  // namespace paxmere
