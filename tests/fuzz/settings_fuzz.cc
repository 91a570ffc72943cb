// Fuzz target: the configuration reader on an arbitrary file. Whatever it
// takes from the file, the settings it then writes must read back the
// same, and the file it writes must be the 32 lines it promises.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "screen/messages.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/kept_settings.h"
#include "tests/fuzz/memory_machine.h"

namespace paxmere {
namespace {

void RoundTrip(const uint8_t* data, size_t size) {
  MemoryMachine machine;
  SetHost(&machine);
  SetKeyerDefaults();
  settings = Settings();
  configFileName = "FUZZ.CFG";
  machine.files["FUZZ.CFG"] =
      std::string(reinterpret_cast<const char*>(data), size);
  LoadSettings(false);
  KeptSettings read = CurrentKeptSettings();

  FuzzCheck(SaveSettings(), "the settings are written");
  const std::string& written = machine.files["FUZZ.CFG"];
  FuzzCheck(std::count(written.begin(), written.end(), '\n') == 32,
            "the file has 32 lines");
  settings = Settings();
  SetKeyerDefaults();
  LoadSettings(false);
  FuzzCheck(CurrentKeptSettings() == read,
            "what was written reads back the same");
  SelectLanguage(kDefaultLanguage);
  SetHost(nullptr);
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::RoundTrip(data, size);
  return 0;
}
