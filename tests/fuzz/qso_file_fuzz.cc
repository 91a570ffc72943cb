// Fuzz target: the QSO file loader on an arbitrary file, then the Skill
// Drill's stations sending each call it loaded, at the top speed so that
// a run stays short. The keyer runs all the while, as in the drill.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/drill/drill_station.h"
#include "app/records/qso_table.h"
#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "keyer/keyer_port.h"
#include "morse/sender.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void LoadAndSend(const uint8_t* data, size_t size) {
  SimMachine machine;
  InstallKeyer();
  Settings settings;
  machine.files().Put("FUZZ.QSO",
                      std::string(reinterpret_cast<const char*>(data), size));
  QsoCalls calls;
  LoadQsoFile(calls, "FUZZ");
  FuzzCheck(calls.QsoCount >= 0 && calls.QsoCount <= kQsoEntries,
            "at most 20 calls");
  for (int i = 0; i < calls.QsoCount; ++i) {
    FuzzCheck(calls.QsoTable[i].size() <= kCallLength,
              "a call has 15 characters");
    FuzzCheck(
        calls.QsoTable[i].view().find_first_of("\r\n") == std::string::npos,
        "a call holds no line end");
  }
  for (int i = 0; i < calls.QsoCount && i < 3; ++i) {
    Station station;
    station.call = calls.QsoTable[i];
    MakeStation(settings, &station);
    station.speed = 350;
    UseStationVoice(settings, station);
    SendText(station.call, true);
  }
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::LoadAndSend(data, size);
  return 0;
}
