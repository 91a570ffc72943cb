#include "tests/sound/trainer_sound_testutil.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/tick.h"
#include "platform/linux/poll_testutil.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {

namespace {

constexpr double kTickMs = kTickMicroseconds / 1000.0;
constexpr const char* kFiles[] = {"TRAIN.CFG", "ONE.QSO"};

std::string DrillFile(const char* name) {
  return SourceDir() + "/tests/drill_run.files/" + name;
}

}  // namespace

std::vector<SimTone> SimulatedTones(const std::string& script) {
  ScratchDir dir;
  for (const char* file : kFiles) EXPECT_TRUE(dir.CopyIn(DrillFile(file)));
  std::ofstream(dir.path() + "/sound.pxs") << script;
  ProgramResult run = RunProgram(
      {BuiltProgram("paxmere-sim"), "sound.pxs", "TRAIN"}, dir.path(), 60000);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<SimTone> tones;
  std::istringstream lines(run.out);
  int64_t tick;
  std::string what;
  while (lines >> tick >> what) {
    if (what == "off") {
      if (!tones.empty()) tones.back().off = tick;
    } else {
      tones.push_back(SimTone{std::stoi(what), tick, 0});
    }
  }
  return tones;
}

void ExpectSameTones(const JackRecorder& recorder, int64_t from,
                     const std::vector<SimTone>& expected, int keyerHz) {
  const int rate = recorder.sampleRate();
  const int ramp = rate * 5 / 1000;
  std::vector<float> rec = recorder.Samples(from, recorder.frames());
  std::vector<RecordedTone> tones = FindTones(rec, rate / 2000);
  auto ticks = [rate](int64_t samples) {
    return samples * 1000.0 / rate / kTickMs;
  };
  // Both, side by side, for the reader of a failure.
  std::ostringstream both;
  for (size_t k = 0; k < std::max(tones.size(), expected.size()); ++k) {
    both << k << ":";
    if (k < expected.size()) {
      both << " simulated " << expected[k].hz << " Hz at " << expected[k].on
           << " for " << expected[k].off - expected[k].on << ";";
    }
    if (k < tones.size()) {
      const RecordedTone& t = tones[k];
      both << " recorded "
           << std::lround(MeasurePitch(rec, t.start, t.end, rate)) << " Hz at "
           << ticks(t.start) << " for " << ticks(t.length() - ramp);
    }
    both << "\n";
  }
  ASSERT_EQ(tones.size(), expected.size()) << both.str();
  double voiceError = 0;
  int voiceElements = 0;
  for (size_t k = 0; k < tones.size(); ++k) {
    const SimTone& e = expected[k];
    const RecordedTone& t = tones[k];
    SCOPED_TRACE(testing::Message() << "tone " << k << " at " << e.hz);
    // What the recorder missed is not the trainer's to answer for.
    if (HasLostSamples(rec, t)) continue;
    EXPECT_NEAR(MeasurePitch(rec, t.start + ramp, t.end - ramp, rate), e.hz, 1);
    // The keyer's edges come from the real-time tick and fall on the
    // server's period after it: a period each way is a third of a tick.
    // The voices' edges come from the foreground, which a busy machine
    // may wake several milliseconds late: each may be off by more, but a
    // late edge lengthens what comes before it as much as it shortens
    // what follows, so on the whole they keep to their ticks.
    bool keyer = e.hz == keyerHz;
    constexpr double kKeyerTolerance = 0.75;
    double tolerance = keyer ? kKeyerTolerance : 3.0;
    double length = ticks(t.length() - ramp) - (e.off - e.on);
    EXPECT_NEAR(length, 0, tolerance) << "the length, in ticks";
    bool onTime = std::abs(length) <= kKeyerTolerance;
    if (!keyer) {
      voiceError += length;
      ++voiceElements;
    }
    if (k > 0 && e.on - expected[k - 1].off < 20 &&
        !HasLostSamples(rec, tones[k - 1])) {
      double space = ticks(t.start - tones[k - 1].end + ramp) -
                     (e.on - expected[k - 1].off);
      EXPECT_NEAR(space, 0, tolerance) << "the space before it, in ticks";
      onTime = onTime && std::abs(space) <= kKeyerTolerance;
      if (!keyer) {
        voiceError += space;
        ++voiceElements;
      }
    }
    // The shape of each edge, where the edges came when they were asked
    // for: a voice's edge that a late foreground moved may land in the
    // middle of the rise or fall before it, which turns that ramp around
    // as it should (the sidetone's own tests check that shape).
    if (onTime) {
      EXPECT_LT(EnvelopeError(rec, t, e.hz, rate, ramp), 0.02);
    }
  }
  if (voiceElements > 0) {
    EXPECT_NEAR(voiceError / voiceElements, 0, 0.4)
        << "the voices' elements and spaces on the whole";
  }
}

void TrainerSoundTest::SetUp() {
  std::string why;
  if (!recorder_.Open(&why)) GTEST_SKIP() << why;
  for (const char* file : kFiles) ASSERT_TRUE(dir_.CopyIn(DrillFile(file)));
  client_ = std::string("paxmere-") +
            testing::UnitTest::GetInstance()->current_test_info()->name();
}

void TrainerSoundTest::StartTrainer(const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--audio=jack", "--jack-name=" + client_};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("TRAIN");
  std::string why;
  ASSERT_TRUE(trainer_.Start(args, dir_.path(), &why)) << why;
  ASSERT_TRUE(recorder_.ConnectClient(client_, 10000));
}

void TrainerSoundTest::AwaitSoundThenSilence(int64_t from, int ms,
                                             int limitMs) {
  int64_t looked = from;
  ASSERT_TRUE(PollUntil(
      [&] {
        int64_t end = recorder_.frames();
        for (; looked < end; ++looked) {
          if (recorder_.sample(looked) != 0) return true;
        }
        return false;
      },
      limitMs))
      << "no sound";
  int64_t quiet = int64_t{ms} * recorder_.sampleRate() / 1000;
  ASSERT_TRUE(PollUntil(
      [&] {
        int64_t end = recorder_.frames();
        std::vector<float> tail = recorder_.Samples(end - quiet, end);
        if (static_cast<int64_t>(tail.size()) < quiet) return false;
        for (float s : tail) {
          if (s != 0) return false;
        }
        return true;
      },
      limitMs));
}

}  // namespace paxmere
