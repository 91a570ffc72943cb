// What the band does to the Skill Drill's stations: noise (QRN), fading
// (QSB) and the chance of another signal (QRM). The drill hands them to the
// platform for a station's call and clears them after; the sound mixer
// (band_mixer, and through it the tone renderer of the Morse audio files)
// applies them, and the simulated platform records them. The interfering
// signals are drawn beside the sender (morse/band_signals.h). All zero is a clean band: the sidetone's one
// tone, as the classic trainer sounds.

#ifndef PAXMERE_SOUND_BAND_CONDITIONS_H_
#define PAXMERE_SOUND_BAND_CONDITIONS_H_

#include <algorithm>
#include <cstdint>

namespace paxmere {

struct BandConditions {
  // Noise, 0 (none) to kMostQrn: the station comes in kQrnTopSnrDb - 3 x
  // qrn dB above it (level 10 puts the noise as loud as the station).
  int16_t qrn = 0;
  // Fading: the station's strength sinks by up to qsbDepth percent of
  // itself, rising and sinking qsbRate times a minute; off unless both are
  // above 0.
  int16_t qsbDepth = 0;
  int16_t qsbRate = 0;
  // The chance in 100 that another signal joins a call, and its strength
  // in percent of the station's (the signal itself comes as a QrmSignal).
  int16_t qrm = 0;
  // The stations sound as a voice of their own beside the sidetone, even
  // on a clean band, where otherwise the speaker's one tone serves both:
  // "On the air", where the others are heard while the user keys.
  bool apart = false;

  // No noise, fading or interference (apart or not).
  bool off() const { return qrn <= 0 && !fading() && qrm <= 0; }
  bool fading() const { return qsbDepth > 0 && qsbRate > 0; }
  bool operator==(const BandConditions&) const = default;
};

inline constexpr int16_t kMostQrn = 10;
inline constexpr int kQrnTopSnrDb = 30;

// An interfering signal: a tone of hz Hz at level percent of the station's
// strength, keyed by steps: steps[0] ms of silence, then steps[1] ms of
// tone, steps[2] of silence and so on, count of them in all; it is over
// after the last. Fixed storage, so that it can be handed to a sound
// callback without allocating.
struct QrmSignal {
  static constexpr int kMostSteps = 256;
  uint16_t hz = 0;
  int16_t level = 0;
  int count = 0;
  uint16_t steps[kMostSteps] = {};

  // Appends a step; false (and nothing added) once the storage is full.
  bool Add(uint16_t ms) {
    if (count >= kMostSteps) return false;
    steps[count++] = ms;
    return true;
  }
  // Appends ms of tone or of silence. The steps take turns, silence
  // first, so a step of the kind the last one was lengthens that one
  // instead (up to 65535 ms). False once the storage is full.
  bool AddStep(bool tone, int ms) {
    bool next = count % 2 == 1;  // the kind a new step would be
    if (next != tone) {
      if (count == 0) return Add(0) && Add(static_cast<uint16_t>(ms));
      uint16_t& last = steps[count - 1];
      last = static_cast<uint16_t>(std::min(last + ms, 65535));
      return true;
    }
    return Add(static_cast<uint16_t>(ms));
  }
  // The whole length, in ms.
  uint32_t LengthMs() const {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += steps[i];
    return sum;
  }
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_BAND_CONDITIONS_H_
