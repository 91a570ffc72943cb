#include "sound/band_mixer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <vector>

#include "sound/tone_measure_testutil.h"

namespace paxmere {
namespace {

constexpr int kRate = 48000;

// Renders seconds of audio in uneven buffers, as a sound callback asks.
std::vector<float> Render(BandMixer& mixer, uint16_t sidetoneHz,
                          uint16_t stationHz, double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  size_t done = 0;
  for (int k = 0; done < out.size(); ++k) {
    int n = static_cast<int>(std::min<size_t>(out.size() - done, 97 + k % 613));
    mixer.Render(sidetoneHz, stationHz, out.data() + done, n);
    done += n;
  }
  return out;
}

double Amplitude(const std::vector<float>& s, size_t from, size_t to,
                 double hz) {
  return ToneAmplitude(s, from, to, hz, kRate);
}

size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

TEST(BandMixerTest, ACleanBandSoundsExactlyAsTheSingleTone) {
  // Either voice alone, on a clean band, is the sidetone's waveform to the
  // bit: a clean band changes nothing in the Morse audio files or in the
  // trainer's sound.
  struct Case {
    bool station;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    BandMixer mixer(kRate);
    ToneGenerator single(kRate, 0.005, BandMixer::kToneAmplitude);
    for (uint16_t hz : {700, 0, 900, 900, 0}) {
      std::vector<float> want(3001), got(3001);
      single.Render(hz, want.data(), 3001);
      mixer.Render(c.station ? 0 : hz, c.station ? hz : 0, got.data(), 3001);
      ASSERT_EQ(want, got) << "station " << c.station << ", " << hz << " Hz";
    }
  }
}

TEST(BandMixerTest, NoiseLevelSetsTheSignalToNoiseRatio) {
  for (int16_t qrn : {1, 4, 7, 10}) {
    BandMixer mixer(kRate);
    mixer.SetConditions({.qrn = qrn});
    std::vector<float> on = Render(mixer, 0, 600, 2.0);
    std::vector<float> off = Render(mixer, 0, 0, 2.0);
    double noise = Rms(off, At(0.1), off.size());
    double both = Rms(on, At(0.1), on.size());
    double signal = std::sqrt(both * both - noise * noise);
    double snr = 20 * std::log10(signal / noise);
    EXPECT_NEAR(snr, kQrnTopSnrDb - 3 * qrn, 0.5) << "qrn " << qrn;
    // The station's tone stands out of the noise at its own pitch.
    EXPECT_NEAR(Amplitude(on, At(0.1), on.size(), 600),
                BandMixer::kToneAmplitude * BandMixer::kBandStationGain, 0.01);
  }
}

TEST(BandMixerTest, NoiseRisesAndFallsWithoutAClick) {
  BandMixer mixer(kRate);
  mixer.SetConditions({.qrn = 10});
  std::vector<float> start(240);
  mixer.Render(0, 0, start.data(), 240);
  // Along the raised cosine: the first millisecond holds a small share of
  // the noise, the last millisecond of the 5 ms nearly all of it.
  EXPECT_LT(Rms(start, 0, 48), 0.2 * Rms(start, 192, 240));
  mixer.SetConditions({});
  std::vector<float> tail = Render(mixer, 0, 0, 0.01);
  EXPECT_GT(Rms(tail, 0, 48), 0);
  EXPECT_EQ(Rms(tail, 240, tail.size()), 0);
}

TEST(BandMixerTest, FadingSinksTheStationByItsDepthAtItsRate) {
  for (int16_t depth : {30, 80}) {
    BandMixer mixer(kRate);
    // One fade a second: deepest half-way through each.
    mixer.SetConditions({.qsbDepth = depth, .qsbRate = 60});
    std::vector<float> s = Render(mixer, 0, 600, 2.0);
    double strongest = 0, weakest = 1;
    double weakestAt = 0;
    for (double t = 0.01; t + 0.02 <= 2.0; t += 0.02) {
      double a = Amplitude(s, At(t), At(t + 0.02), 600);
      strongest = std::max(strongest, a);
      if (a < weakest) {
        weakest = a;
        weakestAt = std::fmod(t + 0.01, 1.0);
      }
    }
    EXPECT_NEAR(1 - weakest / strongest, depth / 100.0, 0.02)
        << "depth " << depth;
    EXPECT_NEAR(weakestAt, 0.5, 0.03) << "depth " << depth;
  }
}

TEST(BandMixerTest, TheSidetoneIsNeverFadedNorBuried) {
  BandMixer mixer(kRate);
  mixer.SetConditions({.qrn = 6, .qsbDepth = 90, .qsbRate = 60});
  // The user keys while the station sends, at another pitch.
  std::vector<float> s = Render(mixer, 800, 500, 2.0);
  for (double t = 0.01; t + 0.02 <= 2.0; t += 0.02) {
    ASSERT_NEAR(Amplitude(s, At(t), At(t + 0.02), 800),
                BandMixer::kToneAmplitude, 0.02)
        << "at " << t << " s";
  }
}

TEST(BandMixerTest, InterferenceSoundsOffThePitchAsItsStepsKeyIt) {
  BandMixer mixer(kRate);
  mixer.SetConditions({.qrm = 100});
  QrmSignal carrier;
  carrier.hz = 900;
  carrier.level = 100;
  // 200 ms silent, 500 ms of carrier, 100 ms silent, 300 ms of carrier.
  for (uint16_t ms : {200, 500, 100, 300}) carrier.Add(ms);
  mixer.StartQrm(carrier);
  std::vector<float> s = Render(mixer, 0, 600, 1.5);
  double level = BandMixer::kToneAmplitude * BandMixer::kBandStationGain;
  struct Span {
    double from, to;
    bool sounding;
  } spans[] = {{0.0, 0.19, false},
               {0.21, 0.69, true},
               {0.71, 0.79, false},
               {0.81, 1.09, true},
               {1.11, 1.5, false}};
  for (const Span& span : spans) {
    double a = Amplitude(s, At(span.from), At(span.to), 900);
    EXPECT_NEAR(a, span.sounding ? level : 0, 0.01) << span.from;
    // The station is heard all through, 300 Hz away.
    EXPECT_NEAR(Amplitude(s, At(span.from), At(span.to), 600), level, 0.01);
  }
  EXPECT_FALSE(mixer.qrmPlaying());
  // A weaker signal comes in at its share of the station's strength.
  BandMixer weak(kRate);
  weak.SetConditions({.qrm = 40});
  carrier.level = 40;
  weak.StartQrm(carrier);
  std::vector<float> w = Render(weak, 0, 0, 0.6);
  EXPECT_NEAR(Amplitude(w, At(0.21), At(0.59), 900), 0.4 * level, 0.005);
}

TEST(BandMixerTest, RenderingAllocatesNothingAndStaysInRange) {
  BandMixer mixer(kRate);
  mixer.SetConditions({.qrn = 10, .qsbDepth = 50, .qsbRate = 20, .qrm = 100});
  QrmSignal signal;
  signal.hz = 1000;
  signal.level = 100;
  for (int i = 0; i < QrmSignal::kMostSteps; ++i) signal.Add(5 + i % 40);
  EXPECT_FALSE(signal.Add(1));
  std::vector<float> out(4096);
  // The heap's own count of bytes in use: any allocation that outlives a
  // buffer, or any growth of the heap, shows in it.
  size_t before = mallinfo2().uordblks;
  mixer.StartQrm(signal);
  for (int k = 0; k < 200; ++k) {
    mixer.Render(k % 3 ? 800 : 0, k % 2 ? 600 : 0, out.data(), 4096);
    for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
  }
  EXPECT_EQ(mallinfo2().uordblks, before);
}

}  // namespace
}  // namespace paxmere
