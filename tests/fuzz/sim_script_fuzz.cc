// Fuzz target: the parser of paxmere-sim scripts on arbitrary text. A
// script is either parsed whole or refused with the line at fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check_testutil.h"
#include "tools/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  paxmere::Script script;
  std::string error;
  if (!paxmere::ParseScript(source, &script, &error)) {
    paxmere::FuzzCheck(error.rfind("line ", 0) == 0,
                       "a refusal names its line");
    return 0;
  }
  for (const paxmere::ScriptLine& line : script.lines) {
    paxmere::FuzzCheck(line.number >= 1, "every line has its number");
    paxmere::FuzzCheck(line.ms >= 0 && line.limit >= 0,
                       "no duration is negative");
  }
  return 0;
}
