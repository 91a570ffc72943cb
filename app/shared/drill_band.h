// The band the Skill Drill's stations call on: the noise, fading and
// chance of interference its settings ask for (as they are in effect).
// The drill hands it to the platform for each call.

#ifndef PAXMERE_APP_SHARED_DRILL_BAND_H_
#define PAXMERE_APP_SHARED_DRILL_BAND_H_

#include "sound/band_conditions.h"

namespace paxmere {

struct Settings;

BandConditions DrillBand(const Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_SHARED_DRILL_BAND_H_
