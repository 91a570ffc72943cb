// Fuzz target: the configuration reader on an arbitrary file. Whatever it
// takes from the file, the settings it then writes must read back the
// same, and the file it writes must be the 32 lines it promises.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/kept_settings_testutil.h"
#include "app/settings.h"
#include "app/sim_machine_testutil.h"
#include "keyer/keyer_port.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void RoundTrip(const uint8_t* data, size_t size) {
  SimMachine machine;
  configFileName = "FUZZ.CFG";
  machine.files().Put("FUZZ.CFG",
                      std::string(reinterpret_cast<const char*>(data), size));
  LoadSettings(false);
  KeptSettings read = CurrentKeptSettings();

  FuzzCheck(SaveSettings(), "the settings are written");
  const std::string written = machine.files().Get("FUZZ.CFG");
  FuzzCheck(std::count(written.begin(), written.end(), '\n') == 32,
            "the file has 32 lines");
  settings = Settings();
  SetKeyerDefaults();
  LoadSettings(false);
  FuzzCheck(CurrentKeptSettings() == read,
            "what was written reads back the same");
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::RoundTrip(data, size);
  return 0;
}
