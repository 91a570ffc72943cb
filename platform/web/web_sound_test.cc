#include "platform/web/web_sound.h"

#include <gtest/gtest.h>

#include <vector>

namespace paxmere {
namespace {

constexpr int kRate = 48000;

// Renders [from, end) in pieces of at most `piece` samples.
std::vector<float> RenderAll(WebSound& sound, int64_t end, int piece) {
  std::vector<float> out;
  while (sound.nextFrame() < end) {
    int64_t upTo = std::min(end, sound.nextFrame() + piece);
    int n = sound.RenderBefore(upTo);
    out.insert(out.end(), sound.samples(), sound.samples() + n);
  }
  return out;
}

// The first and one past the last sample that is not silence, or -1, -1.
std::pair<int, int> Sounding(const std::vector<float>& s) {
  int first = -1, end = -1;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (s[i] == 0) continue;
    if (first < 0) first = i;
    end = i + 1;
  }
  return {first, end};
}

TEST(WebSoundTest, AChangeSoundsFromItsOwnSampleHoweverTheBlocksFall) {
  // A tone from sample 1000 to 3107 of a sound started at 0, rendered in
  // blocks that split it anywhere: the result is the same sample for
  // sample, the tone's first sample (a zero crossing) at 1000.
  const int ramp = 240;
  std::vector<float> whole;
  for (int piece : {WebSound::kBlock, 1, 7, 128, 1000, 2107}) {
    SCOPED_TRACE(piece);
    WebSound sound;
    sound.Start(kRate, 0);
    sound.Change(1000, 700);
    sound.Change(3107, 0);
    std::vector<float> out = RenderAll(sound, 6000, piece);
    ASSERT_EQ(out.size(), 6000u);
    auto [first, end] = Sounding(out);
    EXPECT_EQ(first, 1001);
    EXPECT_EQ(end, 3107 + ramp - 1);
    if (whole.empty()) whole = out;
    EXPECT_EQ(out, whole);
  }
}

TEST(WebSoundTest, ASoundStartedLateTakesUpWhatWasAskedMeanwhile) {
  // Before the page's audio runs, changes queue up with nothing to render
  // them; the last of them is what sounds once it starts, a full queue
  // included.
  for (int changes : {1, 255, 256, 1000}) {
    SCOPED_TRACE(changes);
    WebSound sound;
    for (int i = 0; i < changes; ++i) {
      sound.Change(0, i % 2 == 0 ? 600 : 0);
    }
    sound.Start(kRate, 50000);
    std::vector<float> out = RenderAll(sound, 51000, 512);
    bool sounds = (changes - 1) % 2 == 0;
    EXPECT_EQ(Sounding(out).first >= 0, sounds);
  }
}

TEST(WebSoundTest, ALateChangeSoundsAtOnceAndASkipTakesTheChangesPassed) {
  WebSound sound;
  sound.Start(kRate, 0);
  EXPECT_EQ(sound.RenderBefore(500), 500);
  sound.Change(200, 900);  // already rendered: from sample 500 on
  std::vector<float> out = RenderAll(sound, 1000, 100);
  EXPECT_EQ(Sounding(out).first, 1);  // 500 is its zero crossing

  WebSound skipped;
  skipped.Start(kRate, 0);
  skipped.Change(100, 900);
  skipped.Change(200, 0);
  skipped.Change(300, 500);
  skipped.SkipTo(10000);
  EXPECT_EQ(skipped.nextFrame(), 10000);
  out = RenderAll(skipped, 10500, 4096);
  EXPECT_EQ(Sounding(out).first, 1);  // the last change passed holds
  skipped.SkipTo(5);                  // never back
  EXPECT_EQ(skipped.nextFrame(), 10500);
}

TEST(WebSoundTest, TheBandAndTheStationsVoiceChangeAtTheirOwnSamples) {
  // Noise switched on at sample 2000 rises from that very sample, not from
  // the block the change falls in; the station's own voice, under band
  // conditions, starts at its sample as the sidetone does.
  for (int piece : {WebSound::kBlock, 300}) {
    SCOPED_TRACE(piece);
    WebSound sound;
    sound.Start(kRate, 0);
    BandConditions noisy;
    noisy.qrn = 5;
    sound.SetBand(2000, noisy);
    std::vector<float> out = RenderAll(sound, 4000, piece);
    EXPECT_EQ(Sounding(out).first, 2000);

    WebSound voices;
    voices.Start(kRate, 0);
    BandConditions fading;
    fading.qsbDepth = 50;
    fading.qsbRate = 10;
    voices.SetBand(0, fading);
    voices.Change(1500, 600, true);
    out = RenderAll(voices, 3000, piece);
    EXPECT_EQ(Sounding(out).first, 1501);
  }
}

}  // namespace
}  // namespace paxmere
