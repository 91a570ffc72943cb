#include "app/morse_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/sim_machine_testutil.h"
#include "platform/sim/memory_files.h"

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
  bool Render(const std::string& text, const RenderSettings& settings,
              Recording* out, std::string* error) {
    files_.Put("TEXT.TXT", text);
    return RenderMorse(files_, "TEXT.TXT", settings, *out, nullptr, error);
  }

  SimMachine machine_;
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

TEST_F(MorseRenderTest, EffectiveSpeedStretchesTheWords) {
  RenderSettings settings;
  settings.speed = 100;  // 20 words a minute
  Recording full, slowed;
  std::string error;
  ASSERT_TRUE(Render("PARIS PARIS\r\n", settings, &full, &error));
  settings.effectiveSpeed = 50;  // heard at 10: 3 s more a word
  ASSERT_TRUE(Render("PARIS PARIS\r\n", settings, &slowed, &error));
  double added = (slowed.samples.size() - full.samples.size()) /
                 static_cast<double>(kRate);
  EXPECT_NEAR(added, 2 * 3.0, 0.02);
  // Letters 653 ms apart, words 1704 ms.
  EXPECT_EQ(Heard(slowed.samples, 60, 1000), "PARIS PARIS");
}

TEST_F(MorseRenderTest, FailuresAreReported) {
  RenderSettings settings;
  Recording out;
  std::string error;
  EXPECT_FALSE(RenderMorse(files_, "NONE.TXT", settings, out, nullptr, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(RenderMorse(files_, std::string(300, 'L'), settings, out,
                           nullptr, &error));
  out.refuse = true;
  EXPECT_FALSE(Render("PARIS\r\n", settings, &out, &error));
  EXPECT_EQ(error, "the audio could not be written");
}

TEST_F(MorseRenderTest, ProgressFollowsTheLines) {
  files_.Put("TEXT.TXT", "E\r\nT\r\nM\r\n");
  std::vector<std::pair<int, double>> seen;
  Recording out;
  std::string error;
  ASSERT_TRUE(RenderMorse(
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
