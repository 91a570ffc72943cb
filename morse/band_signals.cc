/*
 * Draws random pitches and builds interfering signals as alternating steps of silence and tone,
 * silence first. DrawQrm therefore adds the starting delay before KeyText or the carrier adds a
 * tone.
 */
#include "morse/band_signals.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "morse/morse_code.h"
#include "runtime/dos_services.h"

namespace paxmere {

uint16_t DrawPitch(uint16_t pitch, int16_t spread, uint16_t lowest,
                   uint16_t highest) {
  if (spread <= 0) return pitch;
  // Worked in int, so a spread wider than the pitch goes negative and is clamped, not wrapped.
  int drawn = pitch + RandomBelow(2 * spread + 1) - spread;
  return static_cast<uint16_t>(std::clamp<int>(drawn, lowest, highest));
}

void KeyText(const ShortString& text, int16_t speed, QrmSignal* signal) {
  // Milliseconds in a dot: 60 characters a minute give 100. The floor of 24 caps it at 250 and
  // keeps zero out of the division.
  int unit = 6000 / std::max<int16_t>(speed, 24);
  for (int i = 0; i < text.size(); ++i) {
    char c = UpperCase(text[i]);
    if (c == ' ') {
      // With the letter gap before it, a word gap of 7.
      if (!signal->AddStep(false, 4 * unit)) return;
      continue;
    }
    ShortString pattern = PatternFor(c);
    for (int e = 0; e < pattern.size(); ++e) {
      bool last = e + 1 == pattern.size();
      int mark = pattern[e] == '-' ? 3 * unit : unit;
      if (!signal->AddStep(true, mark) ||
          !signal->AddStep(false, last ? 3 * unit : unit)) {
        return;
      }
    }
  }
}

bool DrawQrm(int16_t qrm, uint16_t stationPitch, const ShortString& text,
             int16_t speed, QrmSignal* signal) {
  if (qrm <= 0 || RandomBelow(100) >= qrm) return false;
  *signal = QrmSignal();
  signal->level = std::min<int16_t>(qrm, 100);
  int offset = 200 + RandomBelow(201);
  // The coin is drawn before the pitch is checked, so it is used up even where only above will do:
  // 250 with offset 200 gives 450.
  bool below = RandomBelow(2) == 0 && stationPitch >= offset + 100;
  signal->hz = static_cast<uint16_t>(below ? stationPitch - offset
                                           : stationPitch + offset);
  signal->Add(static_cast<uint16_t>(RandomBelow(1000)));
  if (RandomBelow(2) == 0) {
    KeyText(text, speed, signal);
  } else {
    signal->Add(static_cast<uint16_t>(1000 + RandomBelow(2001)));
  }
  return true;
}

}  // namespace paxmere
