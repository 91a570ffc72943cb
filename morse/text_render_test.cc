#include "morse/text_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "files/memory_files.h"
#include "morse/morse_testutil.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
#include "sound/band_mixer.h"
#include "sound/tone_measure_testutil.h"

namespace paxmere {
namespace {

constexpr int kRate = 48000;

class Recording : public SampleSink {
 public:
  bool Write(const float* samples, int count) override {
    if (refuse) return false;
    this->samples.insert(this->samples.end(), samples, samples + count);
    return true;
  }
  std::vector<float> samples;
  bool refuse = false;
};

// Runs of sound and silence, in ms, read off the waveform alone: a
// millisecond sounds when its peak is above half the tone's level (0.5),
// which the rise passes as far after the tone's start as the fall after
// its end.
struct Segment {
  bool sounding;
  double ms;
};
std::vector<Segment> Runs(const std::vector<float>& samples) {
  const int window = kRate / 1000;
  std::vector<Segment> runs;
  for (size_t start = 0; start + window <= samples.size(); start += window) {
    float peak = 0;
    for (int i = 0; i < window; ++i) {
      peak = std::max(peak, std::fabs(samples[start + i]));
    }
    bool sounding = peak > 0.25f;
    if (runs.empty() || runs.back().sounding != sounding) {
      runs.push_back({sounding, 0});
    }
    runs.back().ms += 1;
  }
  return runs;
}

// The text heard, with a unit of unitMs: marks under two units are dots;
// silences over wordMs (by default five units) part words, over two units
// letters.
std::string Heard(const std::vector<float>& samples, double unitMs,
                  double wordMs = 0) {
  if (wordMs == 0) wordMs = 5 * unitMs;
  static const std::map<std::string, char> kLetters = {
      {".--.", 'P'}, {".-", 'A'}, {".-.", 'R'}, {"..", 'I'},
      {"...", 'S'},  {".", 'E'},  {"-", 'T'},   {"--", 'M'}};
  std::string text, letter;
  auto endLetter = [&] {
    if (letter.empty()) return;
    auto it = kLetters.find(letter);
    text += it == kLetters.end() ? '?' : it->second;
    letter.clear();
  };
  for (const Segment& run : Runs(samples)) {
    if (run.sounding) {
      letter += run.ms < 2 * unitMs ? '.' : '-';
    } else if (run.ms > 2 * unitMs) {
      endLetter();
      if (run.ms > wordMs && !text.empty()) text += ' ';
    }
  }
  endLetter();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class MorseRenderTest : public ::testing::Test {
 protected:
  MorseRenderTest() { ResetMorseModules(); }

  bool Render(const std::string& text, const RenderSettings& settings,
              Recording* out, std::string* error) {
    files_.Put("TEXT.TXT", text);
    return RenderText(files_, "TEXT.TXT", settings, *out, nullptr, error);
  }

  SimPlatform sim_;
  ScopedHost host_{&sim_};
  MemoryFiles files_;
};

TEST_F(MorseRenderTest, TheTextCanBeHeardBackAtItsSpeedAndPitch) {
  RenderSettings settings;  // 150 a minute: a unit of 40 ms, 650 Hz
  Recording out;
  std::string error;
  ASSERT_TRUE(Render("paris\r\nE T  M\r\n", settings, &out, &error)) << error;
  EXPECT_EQ(Heard(out.samples, 40), "PARIS E T M");

  // The pitch, from the zero crossings of the first dash's steady part.
  std::vector<Segment> runs = Runs(out.samples);
  size_t start = 0;
  int index = 0;
  while (!runs[index].sounding || runs[index].ms < 80) {
    start += static_cast<size_t>(runs[index++].ms) * kRate / 1000;
  }
  int crossings = 0;
  size_t middle = start + kRate / 100;  // past the rise
  for (size_t i = middle; i < middle + kRate / 20; ++i) {
    if ((out.samples[i] < 0) != (out.samples[i + 1] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings / 2.0 * 20, 650, 20);

  // Every element as long as its ticks: 11 ticks for a dot (37.6 ms), 35
  // for a dash, within the millisecond the reading takes.
  for (const Segment& run : runs) {
    if (!run.sounding) continue;
    EXPECT_TRUE(std::fabs(run.ms - 37.6) <= 1.5 ||
                std::fabs(run.ms - 119.5) <= 1.5)
        << run.ms;
  }
  // It starts and ends in silence.
  EXPECT_EQ(out.samples.front(), 0.0f);
  EXPECT_EQ(out.samples.back(), 0.0f);
}

TEST_F(MorseRenderTest, TheSameSeedGivesTheSameSamples) {
  RenderSettings settings;
  settings.fist = FistStyle::StraightGood;
  settings.seed = 7;
  Recording first, second, other;
  std::string error;
  ASSERT_TRUE(Render("PARIS PARIS\r\n", settings, &first, &error));
  ASSERT_TRUE(Render("PARIS PARIS\r\n", settings, &second, &error));
  settings.seed = 8;
  ASSERT_TRUE(Render("PARIS PARIS\r\n", settings, &other, &error));
  EXPECT_EQ(first.samples, second.samples);
  EXPECT_NE(first.samples, other.samples);
  EXPECT_EQ(Heard(first.samples, 40), "PARIS PARIS");
}

// When each word's first mark starts, in ms: after a silence of more
// than wordMs.
std::vector<double> WordStarts(const std::vector<float>& samples,
                               double wordMs) {
  std::vector<double> starts;
  double at = 0;
  bool after = true;
  for (const Segment& run : Runs(samples)) {
    if (run.sounding && after) starts.push_back(at);
    if (run.sounding || run.ms > wordMs) after = !run.sounding;
    at += run.ms;
  }
  return starts;
}

// Farnsworth spacing to the ARRL's formula: a word of five letters, its
// space included, takes 60000 / (effective / 5) ms on the audio, less at
// most a tick for each of its 32 marks and waits, which the sender times
// in whole ticks.
TEST_F(MorseRenderTest, EffectiveSpeedStretchesTheWords) {
  RenderSettings settings;
  settings.speed = 100;  // 20 words a minute
  // Silences longer than a letter's gap and shorter than a word's, in ms.
  const std::pair<int16_t, double> cases[] = {{50, 1000}, {75, 600}};
  for (auto [effective, wordMs] : cases) {
    SCOPED_TRACE(effective);
    settings.effectiveSpeed = effective;
    Recording slowed;
    std::string error;
    ASSERT_TRUE(Render("PARIS PARIS PARIS\r\n", settings, &slowed, &error));
    std::vector<double> starts = WordStarts(slowed.samples, wordMs);
    ASSERT_EQ(starts.size(), 3u);
    double word = 60000.0 / (effective / 5.0);
    for (size_t i = 1; i < starts.size(); ++i) {
      EXPECT_LE(starts[i] - starts[i - 1], word + 2);
      EXPECT_GE(starts[i] - starts[i - 1], word - 32 * 3.414 - 2);
    }
    EXPECT_EQ(Heard(slowed.samples, 60, wordMs), "PARIS PARIS PARIS");
  }
}

// The render keys by the PARIS standard: a letter's gap of 3 units, a
// word's space of 7 in all, so that a word of five letters takes
// 60000 / (speed / 5) ms on the audio (less at most a tick for each of its
// 32 marks and waits, timed in whole ticks), and "E E E" at 100 a minute
// (20 words a minute) has word gaps of 420 ms.
TEST_F(MorseRenderTest, WordsAreKeyedByTheParisStandard) {
  for (int16_t speed : {100, 150, 250}) {
    SCOPED_TRACE(speed);
    RenderSettings settings;
    settings.speed = speed;
    Recording audio;
    std::string error;
    ASSERT_TRUE(Render("PARIS PARIS PARIS\r\n", settings, &audio, &error));
    double unit = 6000.0 / speed;
    std::vector<double> starts = WordStarts(audio.samples, 5 * unit);
    ASSERT_EQ(starts.size(), 3u);
    double word = 60000.0 / (speed / 5.0);
    for (size_t i = 1; i < starts.size(); ++i) {
      EXPECT_LE(starts[i] - starts[i - 1], word + 2);
      EXPECT_GE(starts[i] - starts[i - 1], word - 32 * 3.414 - 2);
    }
  }
  RenderSettings settings;
  settings.speed = 100;
  Recording audio;
  std::string error;
  ASSERT_TRUE(Render("E E E\r\n", settings, &audio, &error));
  std::vector<Segment> runs = Runs(audio.samples);
  int gaps = 0;
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    if (runs[i].sounding) continue;
    ++gaps;
    // Two waits of whole ticks: the letter's gap and the blank.
    EXPECT_LE(runs[i].ms, 420 + 2);
    EXPECT_GE(runs[i].ms, 420 - 2 * 3.414 - 2);
  }
  EXPECT_EQ(gaps, 2);
}

// The band, measured on what a render wrote. Without interference or a
// spread the station's samples are those of the clean render at the
// station's gain under conditions, so what the band adds is the
// difference of the two renders.
class BandRenderTest : public MorseRenderTest {
 protected:
  // Renders text clean and under band; true when both were written.
  bool RenderBoth(const std::string& text, const RenderSettings& band) {
    RenderSettings plain = band;
    plain.band = {};
    plain.pitchSpread = 0;
    clean_ = Recording();
    heard_ = Recording();
    std::string error;
    return Render(text, plain, &clean_, &error) &&
           Render(text, band, &heard_, &error) &&
           clean_.samples.size() == heard_.samples.size();
  }
  float Station(size_t i) const {
    return BandMixer::kBandStationGain * clean_.samples[i];
  }
  // The samples of the steady part of each mark of the clean render: 10
  // ms in from either end, past the rise and before the fall.
  std::vector<size_t> MarkSamples() const {
    std::vector<size_t> marks;
    size_t at = 0;
    const size_t edge = kRate / 100;
    for (const Segment& run : Runs(clean_.samples)) {
      size_t length = static_cast<size_t>(run.ms) * kRate / 1000;
      if (run.sounding && length > 2 * edge) {
        for (size_t i = at + edge; i < at + length - edge; ++i) {
          marks.push_back(i);
        }
      }
      at += length;
    }
    return marks;
  }

  Recording clean_, heard_;
};

TEST_F(BandRenderTest, NoiseSitsAtItsSignalToNoiseRatio) {
  for (int16_t qrn : {2, 8}) {
    RenderSettings settings;
    settings.speed = 30;  // dashes of 600 ms
    settings.band.qrn = qrn;
    ASSERT_TRUE(RenderBoth("TT\r\n", settings));
    double signal = 0, noise = 0;
    std::vector<size_t> marks = MarkSamples();
    ASSERT_GT(marks.size(), 20000u);
    for (size_t i : marks) signal += Station(i) * Station(i);
    for (size_t i = 0; i < heard_.samples.size(); ++i) {
      double n = heard_.samples[i] - Station(i);
      noise += n * n;
    }
    double snr = 10 * std::log10((signal / marks.size()) /
                                 (noise / heard_.samples.size()));
    EXPECT_NEAR(snr, kQrnTopSnrDb - 3 * qrn, 0.5) << "qrn " << qrn;
  }
}

TEST_F(BandRenderTest, FadingSinksTheMarksByItsDepth) {
  RenderSettings settings;
  settings.speed = 30;
  settings.band.qsbDepth = 60;
  settings.band.qsbRate = 60;  // deepest half a second into each second
  ASSERT_TRUE(RenderBoth("TTTT\r\n", settings));
  double strongest = 0, weakest = 1;
  for (size_t i : MarkSamples()) {
    if (std::fabs(clean_.samples[i]) < 0.4f) continue;  // near a crossing
    double gain = heard_.samples[i] / clean_.samples[i];
    strongest = std::max(strongest, gain);
    weakest = std::min(weakest, gain);
  }
  EXPECT_NEAR(strongest, BandMixer::kBandStationGain, 0.01);
  EXPECT_NEAR(1 - weakest / strongest, 0.6, 0.02);
}

TEST_F(BandRenderTest, InterferenceComesAFewHundredHzOff) {
  RenderSettings settings;  // 650 Hz
  settings.band.qrm = 100;  // on every line, as loud as the station
  ASSERT_TRUE(RenderBoth("PARIS PARIS PARIS\r\nPARIS\r\n", settings));
  std::vector<float> added(heard_.samples.size());
  for (size_t i = 0; i < added.size(); ++i) {
    added[i] = heard_.samples[i] - Station(i);
  }
  // The strongest pitch of what was added, in steps of 10 Hz.
  double best = 0;
  int bestHz = 0;
  for (int hz = 100; hz <= 1200; hz += 10) {
    double power = ToneAmplitude(added, 0, added.size(), hz, kRate);
    if (power > best) {
      best = power;
      bestHz = hz;
    }
  }
  EXPECT_GE(std::abs(bestHz - 650), 190) << bestHz;
  EXPECT_LE(std::abs(bestHz - 650), 410) << bestHz;
  // The text itself is what the station sent.
  EXPECT_EQ(Heard(clean_.samples, 40), "PARIS PARIS PARIS PARIS");
}

TEST_F(MorseRenderTest, FailuresAreReported) {
  RenderSettings settings;
  Recording out;
  std::string error;
  EXPECT_FALSE(RenderText(files_, "NONE.TXT", settings, out, nullptr, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(RenderText(files_, std::string(300, 'L'), settings, out,
                           nullptr, &error));
  settings.maxTextBytes = 6;
  EXPECT_FALSE(Render("PARIS\r\n", settings, &out, &error));
  EXPECT_FALSE(error.empty());
  settings.maxTextBytes = 7;
  EXPECT_TRUE(Render("PARIS\r\n", settings, &out, &error)) << error;
  out.refuse = true;
  EXPECT_FALSE(Render("PARIS\r\n", settings, &out, &error));
  EXPECT_EQ(error, "the audio could not be written");
}

TEST_F(MorseRenderTest, ProgressFollowsTheLines) {
  files_.Put("TEXT.TXT", "E\r\nT\r\nM\r\n");
  std::vector<std::pair<int, double>> seen;
  Recording out;
  std::string error;
  ASSERT_TRUE(RenderText(
      files_, "TEXT.TXT", RenderSettings(), out,
      [&](int lines, double seconds) {
        seen.push_back({lines, seconds});
      },
      &error));
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].first, i + 1);
    if (i > 0) {
      EXPECT_GT(seen[i].second, seen[i - 1].second);
    }
  }
}

}  // namespace
}  // namespace paxmere
