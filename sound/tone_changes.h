// What a station's sound is made of over time, as plain values: its tone
// turned to a pitch or off at a tick, and an interfering signal started at
// a tick. The simulated platform records them as the program sounds
// (platform/sim/sim_platform.h); the tone renderer (tone_renderer.h)
// turns them into samples, and the tests read them as what was heard.

#ifndef PAXMERE_SOUND_TONE_CHANGES_H_
#define PAXMERE_SOUND_TONE_CHANGES_H_

#include <cstdint>

#include "sound/band_conditions.h"

namespace paxmere {

struct ToneChange {
  uint64_t tick;
  uint16_t hz;  // 0 when the tone stops
  bool operator==(const ToneChange&) const = default;
};

struct QrmStart {
  uint64_t tick;
  QrmSignal signal;
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_TONE_CHANGES_H_
