// The paddle on the UART loopback and the sidetone at the tests' JACK
// server: a dot's first sample reaches the server a few milliseconds after
// the contact closed (the figure itself is the benchmark's).

#include <gtest/gtest.h>

#include "platform/linux/lateness_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "platform/linux/uart_loopback_testutil.h"
#include "tests/sound/trainer_sound_testutil.h"

namespace paxmere {
namespace {

TEST_F(TrainerSoundTest, PaddleContactToFirstSample) {
  UartLoopback uart;
  std::string why;
  if (!uart.Open(&why)) GTEST_SKIP() << why;
  RunOnTime([&](Lateness* lateness) {
    StartTrainer(
        {"--paddle=serial", std::string("--com1=") + UartLoopback::kDevice});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(trainer_->AwaitShown("Key anything", 10000));
    BeginRecording();
    int64_t pressed = MonotonicNs();
    uart.SetContacts(true, false);
    ASSERT_TRUE(uart.AwaitKeying(true, 1000));
    uart.SetContacts(false, false);
    int64_t released = MonotonicNs();
    AwaitSoundThenSilence(from_, 300, 5000);
    Lateness recorded;
    recorder_.NoteLateness(counts_, &recorded);
    EndTrainer(lateness);
    // Let go after the dot (50 ms at the drill's 120 characters a
    // minute), the contact keys another.
    if (released - pressed >= 50000000) {
      lateness->Note("the contact was let go " +
                     std::to_string((released - pressed) / 1000000) +
                     " ms after it closed");
    }
    const int rate = recorder_.sampleRate();
    std::vector<float> rec = recorder_.Samples(from_, recorder_.frames());
    std::vector<RecordedTone> tones = FindTones(rec, rate / 2000);
    if (tones.size() != 1 && (lateness->late() || recorded.late())) {
      if (recorded.late()) lateness->Note(recorded.why());
      return;
    }
    ASSERT_EQ(tones.size(), 1u) << "one dot";
    if (HasLostSamples(rec, tones[0])) {
      lateness->Note("the recorder lost samples of the dot");
      return;
    }
    EXPECT_NEAR(MeasurePitch(rec, tones[0].start, tones[0].end, rate), 800, 1);
    // Where the server ran periods over, its clock no longer says when the
    // dot sounded.
    if (recorded.late()) {
      lateness->Note(recorded.why());
      return;
    }
    int64_t heard = recorder_.SampleTimeNs(from_ + tones[0].start);
    EXPECT_GT(heard, pressed);
    int64_t waited = watch_->WaitedNs(pressed, heard);
    if (waited >= kLateWaitNs) {
      lateness->Note("the trainer waited " + std::to_string(waited / 1000) +
                     " us for a CPU before the dot sounded");
    }
    if (lateness->late()) return;
    EXPECT_LT(heard - pressed, 20000000) << "20 ms: several ticks late";
  });
}

}  // namespace
}  // namespace paxmere
