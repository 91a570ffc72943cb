#include "app/drill/drill_station.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/settings/settings.h"
#include "runtime/dos_services.h"

namespace paxmere {

namespace {

int16_t ToInt16(int value) {
  return static_cast<int16_t>(
      std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                      std::numeric_limits<int16_t>::max()));
}

// A value from low to high inclusive; the file may hold the bounds the
// wrong way round, and then they are taken the other way.
int16_t Between(int16_t low, int16_t high) {
  if (low > high) std::swap(low, high);
  return ToInt16(low + RandomBelow(high - low + 1));
}

FistStyle DrawFist(const Settings& settings, int category) {
  const int16_t* mix = settings.fistMix[category];
  int r = RandomBelow(100);
  // An r equal to a running sum picks the earlier style.
  int sum = 0;
  for (int style = 0; style < kFistStyles - 1; ++style) {
    sum += mix[style];
    if (r <= sum) return static_cast<FistStyle>(style);
  }
  return FistStyle::StraightPoor;
}

}  // namespace

void MakeStation(const Settings& settings, Station* station) {
  station->speed = Between(settings.lowestSpeed, settings.highestSpeed);
  int category = station->speed <= settings.category1HighestSpeed ? 0 : 1;
  station->fist = DrawFist(settings, category);
  station->pitch = Between(settings.lowestPitch, settings.highestPitch);
  // Only a spread draws a fourth number, so that without one a seed gives
  // the stations the classic trainer draws from it.
  int spread = InEffect(settings).pitchSpread;
  if (spread > 0) {
    station->pitch = ToInt16(
        std::clamp<int>(station->pitch + RandomBelow(2 * spread + 1) - spread,
                        kPitchRange.min, kPitchRange.max));
  }
}

void UseStationVoice(const Settings& settings, const Station& station) {
  SetSenderStyle(station.speed,
                 static_cast<uint16_t>(std::max<int16_t>(station.pitch, 0)),
                 station.fist, InEffect(settings).drillEffectiveSpeed);
}

void SendSlower(Station* station) {
  station->speed = ToInt16(station->speed - 3 * (station->speed / 10));
}

void SendFaster(Station* station) {
  station->speed = ToInt16(station->speed + 3 * (station->speed / 10));
}

void SendBetter(Station* station) {
  switch (station->fist) {
    case FistStyle::StraightPoor:
    case FistStyle::Bug:
      station->fist = FistStyle::StraightGood;
      break;
    case FistStyle::StraightGood:
      station->fist = FistStyle::Electronic;
      break;
    case FistStyle::Electronic:
      break;
  }
}

}  // namespace paxmere
