#include "tests/sound/trainer_sound_testutil.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/tick.h"
#include "platform/linux/poll_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {

namespace {

constexpr double kTickMs = kTickMicroseconds / 1000.0;
constexpr int64_t kTickNs = int64_t{kTickMicroseconds} * 1000;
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

void TrainerSoundTest::ExpectSameTones(const std::vector<SimTone>& expected,
                                       int keyerHz, Lateness* lateness) {
  // A long loss of the recorder's may hide a tone; and where the server
  // ran periods over, its clock no longer says when each sample sounded.
  Lateness recorded;
  recorder_.NoteLateness(counts_, &recorded);
  const int64_t endedNs = MonotonicNs();
  EndTrainer(lateness);
  // Ticks run back to back to catch up may run two tones together, and
  // move every edge.
  const bool tickLate = lateness->late();
  const int rate = recorder_.sampleRate();
  const int ramp = rate * 5 / 1000;
  std::vector<float> rec = recorder_.Samples(from_, recorder_.frames());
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
  if (tones.size() != expected.size() && (recorded.late() || tickLate)) {
    if (recorded.late()) lateness->Note(recorded.why());
    return;
  }
  ASSERT_EQ(tones.size(), expected.size()) << both.str();
  // A stretch of the recording in which the trainer's threads waited for
  // a CPU (or in the two ticks before it; without the server's clock, the
  // whole recording) may have come as late as they waited: an edge in it moved, or two came together, which turns a tone
  // around in the middle and starts its phase anew. The keyer's edges
  // come from the real-time threads alone and are held to a fraction of a
  // tick, so a quarter of one (kLateWaitNs) of their waits makes them late;
  // the voices' come from the foreground too and are held to three ticks,
  // so a whole one does.
  int lateStretches = 0;
  int64_t mostWaited = 0;
  auto cameLate = [&](int64_t from, int64_t to, bool keyer) {
    int64_t fromNs = beganNs_, toNs = endedNs;
    if (!recorded.late()) {
      fromNs = recorder_.SampleTimeNs(from_ + from);
      toNs = recorder_.SampleTimeNs(from_ + to);
    }
    int64_t waited = watch_->WaitedNs(fromNs - 2 * kTickNs, toNs, keyer);
    if (waited < (keyer ? kLateWaitNs : kTickNs)) return false;
    ++lateStretches;
    mostWaited = std::max(mostWaited, waited);
    return true;
  };
  double voiceError = 0;
  int voiceElements = 0;
  int lost = 0;
  for (size_t k = 0; k < tones.size(); ++k) {
    const SimTone& e = expected[k];
    const RecordedTone& t = tones[k];
    SCOPED_TRACE(testing::Message() << "tone " << k << " at " << e.hz);
    // What the recorder missed is not the trainer's to answer for.
    if (HasLostSamples(rec, t)) {
      ++lost;
      continue;
    }
    // The keyer's edges come from the real-time tick and fall on the
    // server's period after it: a period each way is a third of a tick.
    // The voices' edges come from the foreground, which sets each once it
    // has done what it was doing when its tick came (drawing the screen,
    // say): each may be off by more, but a late edge lengthens what comes
    // before it as much as it shortens what follows, so on the whole they
    // keep to their ticks.
    bool keyer = e.hz == keyerHz;
    if (tickLate || cameLate(t.start, t.end, keyer)) continue;
    EXPECT_NEAR(MeasurePitch(rec, t.start + ramp, t.end - ramp, rate), e.hz, 1);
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
        !HasLostSamples(rec, tones[k - 1]) &&
        !cameLate(tones[k - 1].end - ramp, t.start, keyer)) {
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
    // for: a voice's edge that the foreground set late may land in the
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
  if (lost > 0) {
    lateness->Note("the recorder lost samples of " + std::to_string(lost) +
                   " tones");
  }
  if (lateStretches > 0) {
    lateness->Note("the trainer waited up to " +
                   std::to_string(mostWaited / 1000) + " us for a CPU in " +
                   std::to_string(lateStretches) + " tones or spaces");
  }
}

void TrainerSoundTest::SetUp() {
  std::string why;
  if (!recorder_.Open(&why)) GTEST_SKIP() << why;
  client_ = std::string("paxmere-") +
            testing::UnitTest::GetInstance()->current_test_info()->name();
}

void TrainerSoundTest::StartTrainer(const std::vector<std::string>& options) {
  watch_.reset();
  trainer_.reset();
  dir_.emplace();
  for (const char* file : kFiles) ASSERT_TRUE(dir_->CopyIn(DrillFile(file)));
  std::vector<std::string> args = {"--audio=jack", "--jack-name=" + client_,
                                   "--verbose"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("TRAIN");
  std::string why;
  trainer_.emplace();
  ASSERT_TRUE(trainer_->Start(args, dir_->path(), &why)) << why;
  watch_.emplace(std::vector<pid_t>{trainer_->pid()});
  ASSERT_TRUE(recorder_.ConnectClient(client_, 10000));
}

void TrainerSoundTest::BeginRecording() {
  from_ = recorder_.frames();
  counts_ = recorder_.counts();
  beganNs_ = MonotonicNs();
}

void TrainerSoundTest::StartAtTheMainMenu() {
  StartTrainer({});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(trainer_->AwaitShown("Key anything", 10000));
  BeginRecording();
  trainer_->Type("E");
  ASSERT_TRUE(trainer_->AwaitShown("Main menu", 5000));
}

void TrainerSoundTest::EndTrainer(Lateness* lateness) {
  trainer_->Terminate();
  NoteTickLateness(ReportedTick(trainer_->output()), lateness);
}
void TrainerSoundTest::AwaitSoundThenSilence(int64_t from, int ms,
                                             int limitMs) {
  // Samples the recorder lost are no sound; what they may have hidden is
  // judged with the recording.
  auto sounding = [](float s) { return s != 0 && !std::isnan(s); };
  int64_t looked = from;
  ASSERT_TRUE(PollUntil(
      [&] {
        int64_t end = recorder_.frames();
        for (; looked < end; ++looked) {
          if (sounding(recorder_.sample(looked))) return true;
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
          if (sounding(s)) return false;
        }
        return true;
      },
      limitMs));
}

}  // namespace paxmere
