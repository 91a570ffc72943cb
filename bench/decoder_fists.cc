/*
 * Puts each fist of a shared case table through two measurements: MeasureFist gives the error
 * rates, and TickCost times a decoder of its own over the same fist, keyed as alternating mark and
 * space lengths. The error goal is worked out from the fist's own rates, while the tick goal is
 * fixed.
 */
#include "bench/decoder_fists.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "keyer/hand_decoder.h"
#include "morse/random_fist_testutil.h"

namespace paxmere {

namespace {

class NoSink : public KeyerEventSink {
 public:
  void Post(KeyerEvent event) override { last = event; }
  KeyerEvent last = Dot;
};

// The decoder stepped tick by tick over the whole fist, a few times over:
// nanoseconds a tick, its learning at the marks' ends included.
double TickCost(const KeyedFist& keyed) {
  NoSink sink;
  HandDecoder decoder(&sink, 17);
  constexpr int kRounds = 20;
  uint64_t ticks = 0;
  auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < keyed.runs.size(); ++i) {
      // Even runs are marks and odd ones spaces, so runs of 3 and 1 give three ticks down and one
      // up.
      for (uint32_t t = 0; t < keyed.runs[i]; ++t) decoder.Tick(i % 2 == 0);
      ticks += keyed.runs[i];
    }
  }
  std::chrono::duration<double, std::nano> spent =
      std::chrono::steady_clock::now() - start;
  return ticks == 0 ? 0 : spent.count() / static_cast<double>(ticks);
}

}  // namespace

std::vector<Figure> MeasureDecoderFists() {
  std::vector<Figure> figures;
  for (const FistCase& c : RandomFistCases()) {
    FistRates rates = MeasureFist(c.fist);
    std::string name = std::string("hand decoder CER, ") + c.fist.name;
    // The limit moves with the hand: a true-speed rate of 0.02 is 2 %, so the decoder may reach
    // 2.5 %.
    figures.push_back(Measured(name, 100 * rates.decoder, "%",
                               AtMost(100 * rates.trueSpeed + 0.5)));
    figures.push_back(
        Measured(name + ", at the true speed", 100 * rates.trueSpeed, "%"));
    KeyedFist keyed = KeyFist(c.fist, RandomFistText(240, 1), 1);
    figures.push_back(
        Measured(std::string("hand decoder tick cost, ") + c.fist.name,
                 TickCost(keyed), "ns", Below(200)));
  }
  return figures;
}

}  // namespace paxmere
