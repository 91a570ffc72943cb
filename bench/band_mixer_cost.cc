#include "bench/band_mixer_cost.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "sound/band_conditions.h"
#include "sound/band_mixer.h"

namespace paxmere {

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 64;
constexpr int kBuffers = 20000;
constexpr int kRepetitions = 5;

// An interfering signal that keys all through: short steps, the most the
// storage holds.
QrmSignal BusySignal() {
  QrmSignal signal;
  signal.hz = 950;
  signal.level = 100;
  for (int i = 0; i < QrmSignal::kMostSteps; ++i) signal.Add(20 + i % 60);
  return signal;
}

struct Cost {
  double medianNs;
  long heapGrowth;  // bytes
};

// Renders kBuffers buffers kRepetitions times, the sidetone and the
// station keyed on and off meanwhile: the median time of a buffer, and
// how far the heap's bytes in use moved while rendering.
Cost Measure(const BandConditions& band) {
  BandMixer mixer(kRate);
  mixer.SetConditions(band);
  QrmSignal signal = BusySignal();
  float out[kFrames];
  double perBuffer[kRepetitions];
  size_t before = mallinfo2().uordblks;
  for (int r = 0; r < kRepetitions; ++r) {
    if (!band.off()) mixer.StartQrm(signal);
    auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < kBuffers; ++b) {
      uint16_t sidetone = (b / 40) % 2 ? 800 : 0;
      uint16_t station = (b / 25) % 2 ? 600 : 0;
      mixer.Render(sidetone, station, out, kFrames);
    }
    std::chrono::duration<double, std::nano> took =
        std::chrono::steady_clock::now() - start;
    perBuffer[r] = took.count() / kBuffers;
  }
  long growth =
      static_cast<long>(mallinfo2().uordblks) - static_cast<long>(before);
  std::sort(perBuffer, perBuffer + kRepetitions);
  return {perBuffer[kRepetitions / 2], growth};
}

}  // namespace

std::vector<Figure> MeasureBandMixer() {
  // Far under the 1.33 ms the buffer lasts: the callback shares its
  // thread's period with the sound server and the other clients.
  const double goalNs = 50000;
  Cost clean = Measure({});
  Cost worst =
      Measure({.qrn = kMostQrn, .qsbDepth = 100, .qsbRate = 60, .qrm = 100});
  return {
      Measured("band mixer, 64 frames, clean band (median)", clean.medianNs,
               "ns", Below(goalNs)),
      Measured("band mixer, 64 frames, every condition (median)",
               worst.medianNs, "ns", Below(goalNs)),
      Measured(
          "band mixer heap growth while rendering",
          static_cast<double>(std::max(clean.heapGrowth, worst.heapGrowth)),
          "B", AtMost(0)),
  };
}

}  // namespace paxmere
