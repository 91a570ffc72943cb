// Fuzz target: the command line of `paxmere --render` from arbitrary
// arguments, one a line of the input. A request either parses, with a
// text file, an audio file and every setting within the range its option
// documents, or is refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/render_options.h"
#include "tests/fuzz/fuzz_args_testutil.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void Parse(const std::vector<std::string>& args) {
  RenderRequest request;
  std::string error;
  if (!ParseRenderRequest(args, &request, &error)) {
    FuzzCheck(!error.empty(), "a refusal gives its reason");
    return;
  }
  FuzzCheck(IsRenderCommand(args), "a request is a render command");
  FuzzCheck(!request.textFile.empty() && !request.outFile.empty(),
            "a request names its text and its audio file");
  const RenderSettings& s = request.settings;
  const struct {
    long value, low, high;
    const char* rule;
  } kRanges[] = {
      {s.speed, 30, 350, "--speed is 30 to 350"},
      {s.pitch, 200, 1500, "--pitch is 200 to 1500"},
      {static_cast<long>(s.fist), 0, 3, "--fist is 0 to 3"},
      {s.effectiveSpeed, 0, 350, "--effective is 0 to 350"},
      {s.band.qrn, 0, 10, "--qrn is 0 to 10"},
      {s.band.qsbDepth, 0, 100, "--qsb is 0 to 100"},
      {s.band.qsbRate, 0, 60, "--qsb-rate is 0 to 60"},
      {s.band.qrm, 0, 100, "--qrm is 0 to 100"},
      {s.pitchSpread, 0, 500, "--spread is 0 to 500"},
      {s.sampleRate, 48000, 48000, "no option sets the sample rate"},
  };
  for (const auto& range : kRanges) {
    FuzzCheck(range.value >= range.low && range.value <= range.high,
              range.rule);
  }
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Parse(paxmere::FuzzArgs(data, size));
  return 0;
}
