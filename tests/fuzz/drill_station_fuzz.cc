// Fuzz target: the Skill Drill's stations drawn from arbitrary "World"
// settings (any 16-bit values, as a configuration file may hold them),
// then changed by a random run of QRS, QRQ and QSD, and given their voice.
// The first 26 input bytes are the settings, the rest the Q codes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/drill/drill_station.h"
#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

int16_t Take(const uint8_t*& data) {
  int16_t value;
  std::memcpy(&value, data, sizeof value);
  data += sizeof value;
  return value;
}

void Draw(const uint8_t* data, size_t size) {
  constexpr size_t kSettingsBytes = 26;
  if (size < kSettingsBytes) return;
  SimMachine machine;
  Settings settings;
  const uint8_t* p = data;
  settings.lowestSpeed = Take(p);
  settings.category1HighestSpeed = Take(p);
  settings.highestSpeed = Take(p);
  settings.lowestPitch = Take(p);
  settings.highestPitch = Take(p);
  for (auto& category : settings.fistMix) {
    for (int16_t& percent : category) percent = Take(p);
  }
  Station station;
  MakeStation(settings, &station);
  FuzzCheck(static_cast<unsigned>(station.fist) <= 3,
            "a fist is one of the four");
  for (const uint8_t* q = p; q < data + size; ++q) {
    switch (*q % 3) {
      case 0:
        SendSlower(&station);
        break;
      case 1:
        SendFaster(&station);
        break;
      case 2:
        SendBetter(&station);
        break;
    }
    UseStationVoice(settings, station);
  }
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Draw(data, size);
  return 0;
}
