#include "bench/sidetone_latency.h"

#include <algorithm>
#include <string>

#include "bench/tick_timing.h"
#include "platform/linux/sidetone.h"

namespace paxmere {

std::vector<Figure> MeasureSidetoneLatency(const BenchOptions& options) {
  const char* name = "paddle to sidetone (tick p99.9 + device)";
  std::vector<Figure> figures = {
      Figure{name, 0, "ms", AtMost(10), ""},
      Figure{"tone switch to first shaped sample", 0, "ms", {}, ""},
  };
  double latency = 0;
  {
    Sidetone sidetone;
    std::string whyNot;
    if (!sidetone.Open(&whyNot)) {
      return SkippedAll(figures, "no sound device: " + whyNot);
    }
    latency = sidetone.outputLatency();
  }
  BenchOptions shorter = options;
  shorter.seconds = std::max(1.0, options.seconds / 3);
  double tickUs = -1;
  for (const Figure& f : MeasureTickTiming(shorter)) {
    if (f.name == "tick lateness p99.9" && f.measured()) tickUs = f.value;
  }
  if (tickUs < 0) return SkippedAll(figures, "the tick did not run");
  figures[0].value = tickUs / 1000 + latency * 1000;
  figures[1].skipped = "the audio callback keeps no time of its first sample";
  return figures;
}

}  // namespace paxmere
