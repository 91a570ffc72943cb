/*
 * Copies the four band figures from the settings as InEffect returns them, not from the raw
 * argument.
 */
#include "app/shared/drill_band.h"

#include "app/settings/settings.h"

namespace paxmere {

BandConditions DrillBand(const Settings& settings) {
  Settings s = InEffect(settings);
  BandConditions band;
  band.qrn = s.qrn;
  band.qsbDepth = s.qsbDepth;
  band.qsbRate = s.qsbRate;
  band.qrm = s.qrm;
  return band;
}

}  // namespace paxmere
