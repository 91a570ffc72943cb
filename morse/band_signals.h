// The band's part in what the stations send: a station's pitch drawn
// within a spread, and the interfering signals drawn for a band's chance
// of them, another station keying a text or a carrier a few hundred Hz off
// the station's pitch. The Skill Drill draws the signals for its calls and
// the Morse audio renderer (text_render.h) pitch and signals for its
// lines, both with the platform's random numbers, which they draw only
// while the settings ask for them.

#ifndef PAXMERE_MORSE_BAND_SIGNALS_H_
#define PAXMERE_MORSE_BAND_SIGNALS_H_

#include <cstdint>

#include "base/short_string.h"
#include "sound/band_conditions.h"

namespace paxmere {

// A station's pitch drawn up to spread Hz either side of pitch, held
// within lowest to highest; pitch itself, and nothing drawn, when spread
// is 0 or less.
uint16_t DrawPitch(uint16_t pitch, int16_t spread, uint16_t lowest,
                   uint16_t highest);

// Appends text keyed by a clean electronic hand at speed characters a
// minute: for each element a tone step and then a silent one (the letter
// and word gaps among them). Stops at the end of the storage.
void KeyText(const ShortString& text, int16_t speed, QrmSignal* signal);

// With a chance of qrm in 100, an interfering signal at qrm percent of the
// station's strength, 200 to 400 Hz above or below stationPitch (above
// where below would fall under 100 Hz); it begins within a second: either
// text keyed at speed, or a carrier of one to three seconds. False (and
// nothing drawn) when qrm is 0 or less.
bool DrawQrm(int16_t qrm, uint16_t stationPitch, const ShortString& text,
             int16_t speed, QrmSignal* signal);

}  // namespace paxmere

#endif  // PAXMERE_MORSE_BAND_SIGNALS_H_
