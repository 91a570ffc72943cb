#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/jack_recorder_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/program_options.h"
#include "platform/linux/realtime.h"
#include "platform/linux/sidetone.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "sound/tone_measure_testutil.h"

namespace paxmere {
namespace {

void SleepMs(int ms) { SleepUntilNs(MonotonicNs() + int64_t{ms} * 1000000); }

void ExpectStreamRuns(Sidetone& sidetone) {
  EXPECT_GT(sidetone.sampleRate(), 0);
  EXPECT_GT(sidetone.outputLatency(), 0);
  // The wait for the first buffer ends when the callback has run, and
  // the callback's thread is known by then.
  EXPECT_TRUE(sidetone.AwaitFirstBuffer(MonotonicNs() + 2000000000));
  EXPECT_GT(sidetone.buffers(), 0u);
  EXPECT_GE(sidetone.CallbackPriority(), 0);
  sidetone.ToneOn(700);
  uint64_t before = sidetone.buffers();
  // The device asks for its first buffers within a few periods; two
  // seconds allow for a busy machine.
  int64_t giveUp = MonotonicNs() + 2000000000;
  while (sidetone.buffers() == before && MonotonicNs() < giveUp) SleepMs(1);
  EXPECT_GT(sidetone.buffers(), before) << "the callback renders";
  sidetone.ToneOff();
  sidetone.Close();
  EXPECT_FALSE(sidetone.open());
}

// The sidetone on the tests' JACK server, with a recorder on its output.
class SidetoneJackTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!recorder_.Open(&why)) GTEST_SKIP() << why;
    // A name of the test's own: tests side by side never record each
    // other.
    std::string client =
        std::string("paxmere-") +
        testing::UnitTest::GetInstance()->current_test_info()->name();
    sidetone_.SetJackClientName(client);
    ASSERT_TRUE(sidetone_.Open(SoundApi::kJack, &why)) << why;
    ASSERT_TRUE(recorder_.ConnectClient(client, 5000));
  }

  // A tone as this thread asked for it: the monotonic times of the
  // request and of the release, and how long the thread waited for a CPU
  // meanwhile (-1: not known).
  struct Asked {
    int64_t on = 0, off = 0;
    int64_t waitedNs = -1;
  };
  // Sounds hz for ms.
  Asked Sound(uint16_t hz, int ms) {
    int64_t waited = ThreadCpuWaitNs();
    Asked asked;
    asked.on = MonotonicNs();
    sidetone_.ToneOn(hz);
    SleepMs(ms);
    asked.off = MonotonicNs();
    sidetone_.ToneOff();
    if (waited >= 0) asked.waitedNs = ThreadCpuWaitNs() - waited;
    return asked;
  }

  JackRecorder recorder_;
  Sidetone sidetone_;
};

TEST_F(SidetoneJackTest, TheDefaultChoiceIsARunningJackServer) {
  sidetone_.Close();
  std::string why;
  ASSERT_TRUE(sidetone_.Open(SoundApi::kAny, &why)) << why;
  EXPECT_NE(sidetone_.apiName().find("JACK"), std::string::npos)
      << sidetone_.apiName();
  // One period of the server, and what it adds on its way out.
  EXPECT_LE(sidetone_.outputLatency(), 0.008);
  ExpectStreamRuns(sidetone_);
}

TEST_F(SidetoneJackTest, TonesHaveTheirPitchShapeAndTime) {
  const int rate = recorder_.sampleRate();
  const int ramp = rate * 5 / 1000;
  const int period = recorder_.periodFrames();
  struct Element {
    uint16_t hz;
    int ms;
  } const elements[] = {{700, 60}, {1200, 40}, {200, 120}, {1500, 30}};
  RunOnTime([&](Lateness* lateness) {
    JackRecorder::Counts counts = recorder_.counts();
    int64_t from = recorder_.frames();
    std::vector<Asked> asked;
    for (const Element& e : elements) {
      asked.push_back(Sound(e.hz, e.ms));
      SleepMs(50);
    }
    SleepMs(50);
    std::vector<float> rec = recorder_.Samples(from, recorder_.frames());
    // Silence between the elements is exact: a gap of even half a
    // millisecond of zeros ends a tone. A long loss of the recorder's may
    // hide one.
    std::vector<RecordedTone> tones = FindTones(rec, rate / 2000);
    // Where the server ran periods over, its clock no longer says when
    // each sample sounded either.
    Lateness recorded;
    if (recorder_.NoteLateness(counts, &recorded)) {
      lateness->Note(recorded.why());
      if (tones.size() != std::size(elements)) return;
    }
    ASSERT_EQ(tones.size(), std::size(elements));
    for (size_t k = 0; k < tones.size(); ++k) {
      const Element& e = elements[k];
      const RecordedTone& t = tones[k];
      SCOPED_TRACE(testing::Message() << e.hz << " Hz for " << e.ms << " ms");
      // What the recorder missed on a busy machine is not the sidetone's.
      if (HasLostSamples(rec, t)) {
        lateness->Note("the recorder lost samples of " +
                       std::to_string(e.hz) + " Hz");
        continue;
      }
      double hz = MeasurePitch(rec, t.start + ramp, t.end - ramp, rate);
      EXPECT_NEAR(hz, e.hz, 0.5);
      EXPECT_LT(EnvelopeError(rec, t, e.hz, rate, ramp), 0.02);
      // A click would spread its energy far from the tone; the rounded
      // edges keep everything 500 Hz away 50 dB down (hard keying: 30 dB).
      EXPECT_LT(SidebandDb(rec, std::max<int64_t>(t.start - 2 * ramp, 0),
                           std::min<int64_t>(t.end + 2 * ramp, rec.size()),
                           e.hz, rate, 500),
                -50);
      if (recorded.late()) continue;
      // The request and the release are this thread's: held up between
      // reading the clock and asking, it moves the edge from its time.
      if (asked[k].waitedNs >= kLateWaitNs) {
        lateness->Note("this thread waited " +
                       std::to_string(asked[k].waitedNs / 1000) +
                       " us for a CPU while it keyed " + std::to_string(e.hz) +
                       " Hz");
        continue;
      }
      // Sound begins with the first period after the request and lasts as
      // long as the request did, to a period or two either way; the fall
      // comes after the release.
      int64_t on = recorder_.SampleAt(asked[k].on) - from;
      int64_t off = recorder_.SampleAt(asked[k].off) - from;
      EXPECT_GE(t.start, on - period);
      EXPECT_LE(t.start, on + 3 * period);
      EXPECT_NEAR(t.length() - ramp, off - on, 3 * period);
    }
  });
}

// The band through the real callback: the conditions and the interfering
// signal handed over from this thread, the station's voice apart from the
// sidetone, and the clean band back exact silence.
TEST_F(SidetoneJackTest, TheBandReachesTheCallback) {
  const int rate = recorder_.sampleRate();
  // What the recorder missed on a busy machine is not the sidetone's.
  // What the recorder missed on a busy machine is not the sidetone's.
  bool lost = false;
  auto since = [&](int64_t from) {
    std::vector<float> rec = recorder_.Samples(from, recorder_.frames());
    lost = lost || std::any_of(rec.begin(), rec.end(),
                               [](float v) { return std::isnan(v); });
    return rec;
  };
  // On a clean band the station is the one tone.
  sidetone_.StationToneOn(700);
  EXPECT_EQ(sidetone_.request(), 700);
  sidetone_.StationToneOff();

  sidetone_.SetBandConditions({.qrn = 10, .qrm = 100});
  QrmSignal carrier;
  carrier.hz = 1200;
  carrier.level = 100;
  carrier.Add(0);
  carrier.Add(5000);
  ASSERT_TRUE(sidetone_.StartQrm(carrier));
  sidetone_.StationToneOn(600);
  sidetone_.ToneOn(900);
  EXPECT_EQ(sidetone_.request(), 900);
  EXPECT_EQ(sidetone_.stationRequest(), 600);
  SleepMs(100);
  int64_t from = recorder_.frames();
  SleepMs(500);
  std::vector<float> rec = since(from);
  ASSERT_GT(rec.size(), static_cast<size_t>(rate / 4));
  if (lost) GTEST_SKIP() << "the recorder lost periods";
  // A stretch of 250 ms holds whole cycles of every pitch here.
  size_t n = static_cast<size_t>(rate / 4);
  double station = BandMixer::kToneAmplitude * BandMixer::kBandStationGain;
  EXPECT_NEAR(ToneAmplitude(rec, 0, n, 900, rate), BandMixer::kToneAmplitude,
              0.03);
  EXPECT_NEAR(ToneAmplitude(rec, 0, n, 600, rate), station, 0.03);
  EXPECT_NEAR(ToneAmplitude(rec, 0, n, 1200, rate), station, 0.03);

  // The clean band: the interference ends with it, the noise falls away.
  sidetone_.ToneOff();
  sidetone_.SetBandConditions({});
  EXPECT_EQ(sidetone_.stationRequest(), 0);
  SleepMs(100);
  from = recorder_.frames();
  SleepMs(200);
  rec = since(from);
  ASSERT_FALSE(rec.empty());
  if (lost) GTEST_SKIP() << "the recorder lost periods";
  EXPECT_EQ(Rms(rec, 0, rec.size()), 0);
}

// The longest name that --jack-name takes is the client's name on the
// server, whole.
TEST_F(SidetoneJackTest, TheLongestJackNameIsTheClientsName) {
  std::string name = "paxmere-longest-name-";
  ProgramOptions options;
  std::string error;
  while (ParseOptions({"--jack-name=" + name + "x"}, OptionSet(), &options,
                      &error)) {
    name += "x";
  }
  EXPECT_EQ(name.size(), 63u) << error;
  sidetone_.Close();
  sidetone_.SetJackClientName(name);
  std::string why;
  ASSERT_TRUE(sidetone_.Open(SoundApi::kJack, &why)) << why;
  EXPECT_TRUE(recorder_.ConnectClient(name, 5000));
}

// The foreground never overwrites a signal the callback has not taken:
// with no stream, the first is handed over and the next one dropped.
TEST(SidetoneTest, AnInterferingSignalWaitsForTheCallback) {
  Sidetone sidetone;
  QrmSignal signal;
  signal.Add(100);
  EXPECT_TRUE(sidetone.StartQrm(signal));
  EXPECT_FALSE(sidetone.StartQrm(signal));
}

TEST(SidetoneTest, JackIsRefusedWhereNoServerRuns) {
  const char* server = getenv("JACK_DEFAULT_SERVER");
  std::string saved = server != nullptr ? server : "";
  setenv("JACK_DEFAULT_SERVER", "paxmere-no-such-server", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  Sidetone sidetone;
  std::string why;
  EXPECT_FALSE(sidetone.Open(SoundApi::kJack, &why));
  EXPECT_EQ(why, "no JACK server is running");
  setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
}

// ALSA's null device, which takes the samples and drops them, shows the
// stream opened, fed and closed on ALSA as well.
TEST(SidetoneTest, TheStreamRunsOnAlsasNullDevice) {
  ScratchDir home;
  std::ofstream(home.path() + "/.asoundrc") << "pcm.!default { type null }\n";
  const char* userHome = getenv("HOME");
  std::string saved = userHome != nullptr ? userHome : "";
  setenv("HOME", home.path().c_str(), 1);
  Sidetone sidetone;
  std::string why;
  bool opened = sidetone.Open(SoundApi::kAlsa, &why);
  setenv("HOME", saved.c_str(), 1);
  if (!opened) GTEST_SKIP() << "no ALSA null device: " << why;
  EXPECT_EQ(sidetone.apiName(), "ALSA");
  ExpectStreamRuns(sidetone);
}

}  // namespace
}  // namespace paxmere
