#include "sound/tone_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace paxmere {
namespace {

constexpr int kRate = 48000;
constexpr float kAmp = 0.5f;
constexpr int kRamp = 240;  // 5 ms at 48 kHz

// One stretch of a script: the pitch requested and for how many samples.
struct Stretch {
  uint16_t hz;
  int samples;
};

std::vector<float> RenderScript(ToneGenerator& gen,
                                const std::vector<Stretch>& script) {
  std::vector<float> out;
  for (const Stretch& s : script) {
    // Uneven chunks, as an audio callback would ask for them.
    int done = 0;
    while (done < s.samples) {
      int n = std::min(s.samples - done, 37 + done % 91);
      std::vector<float> buf(n);
      gen.Render(s.hz, buf.data(), n);
      out.insert(out.end(), buf.begin(), buf.end());
      done += n;
    }
  }
  return out;
}

double RaisedCosine(int step) {
  return 0.5 - 0.5 * std::cos(std::numbers::pi * step / kRamp);
}

TEST(ToneGeneratorTest, RisesAndFallsAlongARaisedCosine) {
  ToneGenerator gen(kRate, 0.005, kAmp);
  ASSERT_EQ(gen.rampSamples(), kRamp);
  const int hz = 600;
  const int on = 2000;
  std::vector<float> out = RenderScript(gen, {{hz, on}, {0, 1000}});
  auto sine = [&](int i) {
    return std::sin(2 * std::numbers::pi * hz * i / kRate);
  };
  for (int i = 0; i < on; ++i) {
    double gain = i < kRamp ? RaisedCosine(i + 1) : 1.0;
    ASSERT_NEAR(out[i], kAmp * gain * sine(i), 1e-4) << "rise, sample " << i;
  }
  for (int k = 0; k < kRamp; ++k) {
    int i = on + k;
    double gain = RaisedCosine(kRamp - 1 - k);
    ASSERT_NEAR(out[i], kAmp * gain * sine(i), 1e-4) << "fall, sample " << i;
  }
  for (size_t i = on + kRamp; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  EXPECT_TRUE(gen.silent());
}

TEST(ToneGeneratorTest, SoundsThePitchRequested) {
  for (int hz : {250, 440, 700, 1000, 2500}) {
    ToneGenerator gen(kRate);
    std::vector<float> out = RenderScript(gen, {{uint16_t(hz), 2 * kRate}});
    // Rising zero crossings over the second second, past the rise.
    int crossings = 0;
    for (int i = kRate + 1; i < 2 * kRate; ++i) {
      if (out[i - 1] < 0 && out[i] >= 0) ++crossings;
    }
    EXPECT_NEAR(crossings, hz, 1) << hz << " Hz";
  }
}

// A click is a step in the waveform steeper than the sine itself ever
// takes. Whatever the request does, no step may exceed that of a full
// level sine at the highest pitch sounded.
TEST(ToneGeneratorTest, NeverClicks) {
  const std::vector<std::vector<Stretch>> scripts = {
      {{700, 3000}, {0, 2000}},                           // one element
      {{700, 100}, {0, 2000}},                            // shorter than rise
      {{700, 100}, {0, 50}, {700, 3000}, {0, 500}},       // turned mid-ramp
      {{500, 1000}, {900, 1000}, {300, 1000}, {0, 500}},  // pitch changes
      {{700, 2000}, {0, 10}, {700, 10}, {0, 10}, {700, 2000}, {0, 500}},
  };
  for (size_t s = 0; s < scripts.size(); ++s) {
    ToneGenerator gen(kRate, 0.005, kAmp);
    std::vector<float> out = RenderScript(gen, scripts[s]);
    double limit = kAmp * 2 * std::numbers::pi * 900 / kRate * 1.01;
    double worst = std::abs(out[0]);
    for (size_t i = 1; i < out.size(); ++i) {
      worst = std::max(worst, double(std::abs(out[i] - out[i - 1])));
    }
    EXPECT_LE(worst, limit) << "script " << s;
    EXPECT_EQ(out.back(), 0.0f) << "script " << s;
  }
}

TEST(ToneGeneratorTest, PitchAtOrAboveNyquistStaysFiniteAndBounded) {
  for (uint16_t hz : {uint16_t(24000), uint16_t(65535)}) {
    ToneGenerator gen(kRate, 0.005, kAmp);
    std::vector<float> out = RenderScript(gen, {{hz, 1000}, {0, 500}});
    for (float x : out) {
      ASSERT_TRUE(std::isfinite(x));
      ASSERT_LE(std::abs(x), kAmp);
    }
  }
}

}  // namespace
}  // namespace paxmere
