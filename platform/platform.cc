/*
 * Holds the one process-wide host pointer and the Platform behaviour that implementations inherit,
 * built on their own virtual calls.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace paxmere {

namespace {
Platform* current = nullptr;
}  // namespace

Platform& Host() {
  if (current == nullptr) {
    std::fputs("paxmere: no platform installed\n", stderr);
    std::abort();
  }
  return *current;
}

Platform* SetHost(Platform* platform) {
  Platform* previous = current;
  current = platform;
  return previous;
}

void BlankVideo(uint8_t* video) {
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = ' ';
    video[i + 1] = 0x07;
  }
}

void Platform::WaitForTick() {
  // Read before the wait begins, so a tick that passes in between already ends it instead of
  // costing a second one.
  uint64_t start = TicksPassed();
  WaitUntil([this, start] { return TicksPassed() != start; });
}

void Platform::RequestTick(TickRequestHandler apply,
                           const TickRequest& request) {
  DisableInterrupts();
  apply(request);
  EnableInterrupts();
}

void Platform::PlayStationSchedule(uint64_t now) {
  uint16_t hz = 0;
  // With nothing due the station's tone stays as it is; a due 0 silences it.
  if (!stationSchedule_.TakeDue(now, &hz)) return;
  if (hz != 0) {
    StationToneOn(hz);
  } else {
    StationToneOff();
  }
}

}  // namespace paxmere
