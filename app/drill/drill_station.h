// The simulated station of a Skill Drill call: its call sign and the
// speed, pitch and fist it sends with, drawn at random within the "World"
// parameters, and the changes the user may ask of it by Q code (slower,
// faster, better). The drill draws one per call and sends through it.

#ifndef PAXMERE_APP_DRILL_DRILL_STATION_H_
#define PAXMERE_APP_DRILL_DRILL_STATION_H_

#include <cstdint>

#include "app/records/qso_table.h"
#include "morse/sender.h"

namespace paxmere {

struct Settings;

struct Station {
  CallSign call;      // upper case
  int16_t speed = 0;  // characters per minute
  int16_t pitch = 0;  // Hz
  FistStyle fist = FistStyle::Electronic;
};

// Draws speed, fist and pitch, in that order, from the settings: speed and
// pitch uniformly between their lowest and highest values (whichever way
// round the two stand), the fist from the percentages of the speed's
// category. A category whose percentages leave r uncovered gives
// Straight (poor). With a pitch spread, a fourth draw moves the pitch by
// up to the spread either way, within the pitches the menus allow.
void MakeStation(const Settings& settings, Station* station);

// The sender sends from now on in the station's voice.
void UseStationVoice(const Settings& settings, const Station& station);

// QRS and QRQ: speed minus or plus 3 tenths of itself (tenths truncated),
// kept within 16 bits.
void SendSlower(Station* station);
void SendFaster(Station* station);
// QSD: a straight key gets one step cleaner (poor -> good -> electronic), a
// bug becomes a good straight key, an electronic keyer stays.
void SendBetter(Station* station);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_STATION_H_
