// The paddle on the UART loopback and the sidetone at the tests' JACK
// server: a dot's first sample reaches the server a few milliseconds after
// the contact closed (the figure itself is the benchmark's).

#include <gtest/gtest.h>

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
  StartTrainer(
      {"--paddle=serial", std::string("--com1=") + UartLoopback::kDevice});
  ASSERT_TRUE(trainer_.AwaitShown("Key anything", 10000));
  int64_t from = recorder_.frames();
  int64_t pressed = MonotonicNs();
  uart.SetContacts(true, false);
  ASSERT_TRUE(uart.AwaitKeying(true, 1000));
  uart.SetContacts(false, false);
  AwaitSoundThenSilence(from, 300, 5000);
  const int rate = recorder_.sampleRate();
  std::vector<float> rec = recorder_.Samples(from, recorder_.frames());
  std::vector<RecordedTone> tones = FindTones(rec, rate / 2000);
  ASSERT_EQ(tones.size(), 1u) << "one dot";
  int64_t heard = recorder_.SampleTimeNs(from + tones[0].start);
  EXPECT_GT(heard, pressed);
  EXPECT_LT(heard - pressed, 20000000) << "20 ms: several ticks late";
  EXPECT_NEAR(MeasurePitch(rec, tones[0].start, tones[0].end, rate), 800, 1);
}

}  // namespace
}  // namespace paxmere
