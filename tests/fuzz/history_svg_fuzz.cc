// Fuzz target: the history chart's SVG picture drawn from an arbitrary
// history file, in the language that the file's length picks (English,
// French, German by its remainder of 3). Whatever runs and figures the
// file holds, the picture is written and is well-formed XML.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/history/history_svg.h"
#include "files/memory_files.h"
#include "runtime/messages.h"
#include "tests/fuzz/fuzz_check_testutil.h"
#include "tests/fuzz/xml_check_testutil.h"

namespace paxmere {
namespace {

void Draw(const uint8_t* data, size_t size) {
  MemoryFiles files;
  files.Put("PAXMERE.HST",
            std::string(reinterpret_cast<const char*>(data), size));
  SelectLanguage(size % 3);
  std::string error;
  FuzzCheck(WriteHistorySvg(files, "CHART.SVG", &error),
            "the picture is written");
  SelectLanguage(0);
  std::string fault = XmlFault(files.Get("CHART.SVG"));
  FuzzCheck(fault.empty(), "the picture is well-formed XML", fault);
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Draw(data, size);
  return 0;
}
