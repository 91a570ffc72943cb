// Two real trainers on one channel of a real nats-server that the test
// starts, each with its sidetone on the tests' JACK server under a client
// name of its own and each recorded: what one keys sounds at the other
// through the station voice, every mark as long as in the sender's own
// sidetone and every mark starting as long after the one before, within
// 1 ms.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/jack_recorder_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/nats_channel.h"
#include "platform/linux/nats_server_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "tests/harness/on_air_configuration_testutil.h"
#include "tests/harness/trainer_session_testutil.h"

namespace paxmere {
namespace {

// One trainer on the air, with the recorder of its sound.
struct Station {
  ScratchDir dir;
  TrainerSession trainer;
  JackRecorder recorder;
  JackRecorder::Counts counts;
  int64_t from = 0;
};

std::string ClientName(const std::string& call) {
  return std::string("paxmere-") +
         testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
         call;
}

// Starts station's trainer as call on server's channel, records it, and
// walks the menus until it says it is connected.
void GoOnTheAir(Station& s, const std::string& server,
                const std::string& call) {
  std::ofstream(s.dir.path() + "/TRAIN.CFG")
      << OnTheAirConfiguration(server, call);
  std::string why;
  ASSERT_TRUE(s.recorder.Open(&why)) << why;
  std::string client = ClientName(call);
  ASSERT_TRUE(s.trainer.Start(
      {"--audio=jack", "--jack-name=" + client, "--verbose", "TRAIN"},
      s.dir.path(), &why))
      << why;
  ASSERT_TRUE(s.recorder.ConnectClient(client, 10000));
  ASSERT_TRUE(s.trainer.AwaitShown("Key anything", 10000));
  s.trainer.Type("e", 0);
  ASSERT_TRUE(s.trainer.AwaitShown("0 On the air", 10000));
  // A keyed 0 chooses no item at once: the highlight goes down to it.
  s.trainer.Type("eeeeeeeek", 0);
  ASSERT_TRUE(s.trainer.AwaitShown("1 Begin", 10000));
  s.trainer.Type("1", 0);
  ASSERT_TRUE(s.trainer.AwaitShown("Connected", 10000)) << s.trainer.output();
  s.from = s.recorder.frames();
  s.counts = s.recorder.counts();
}

// Ends station's trainer and notes what came late of its tick and its
// recording; the tones it sounded since it connected.
std::vector<RecordedTone> EndAndFindTones(Station& s, Lateness* lateness) {
  s.recorder.NoteLateness(s.counts, lateness);
  s.trainer.Terminate();
  NoteTickLateness(ReportedTick(s.trainer.output()), lateness);
  std::vector<float> rec = s.recorder.Samples(s.from, s.recorder.frames());
  for (float x : rec) {
    if (std::isnan(x)) {
      lateness->Note("the recorder lost samples");
      break;
    }
  }
  return FindTones(rec, s.recorder.sampleRate() / 2000);
}

TEST(TrainerSoundOnAirTest, TheReceiverSoundsTheSendersMarksWithItsTiming) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
  if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
  {
    JackRecorder probe;
    std::string why;
    if (!probe.Open(&why)) GTEST_SKIP() << why;
  }
  NatsServer server;
  ASSERT_TRUE(server.Start());
  RunOnTime([&](Lateness* lateness) {
    Station sender, receiver;
    GoOnTheAir(sender, server.url(), "K1AB");
    if (testing::Test::HasFatalFailure()) return;
    GoOnTheAir(receiver, server.url(), "DL1ME");
    if (testing::Test::HasFatalFailure()) return;
    CpuWaitWatch watch({sender.trainer.pid(), receiver.trainer.pid()});
    const int64_t beganNs = MonotonicNs();
    // Each letter is keyed before the next is typed; the last mark sounds
    // at the receiver the receive delay (400 ms) after it was keyed.
    sender.trainer.Type("paris");
    usleep(2500 * 1000);
    int64_t waited = watch.WaitedNs(beganNs, MonotonicNs(), true);
    if (waited >= kLateWaitNs) {
      lateness->Note("the trainers' real-time threads waited " +
                     std::to_string(waited / 1000) + " us for a CPU");
    }
    std::vector<RecordedTone> sent = EndAndFindTones(sender, lateness);
    std::vector<RecordedTone> heard = EndAndFindTones(receiver, lateness);
    if (lateness->late()) return;
    // Each recording's edges fall on its server's periods.
    const int period = sender.recorder.periodFrames();
    if (period * 1000 >= sender.recorder.sampleRate()) {
      GTEST_SKIP() << "the JACK server's periods (" << period
                   << " frames) are not shorter than the 1 ms judged";
    }
    const double msPerSample = 1000.0 / sender.recorder.sampleRate();
    std::ostringstream both;
    for (size_t k = 0; k < std::max(sent.size(), heard.size()); ++k) {
      both << k << ":";
      if (k < sent.size()) both << " sent " << sent[k].length() * msPerSample;
      if (k < heard.size()) {
        both << " heard " << heard[k].length() * msPerSample;
      }
      both << " ms\n";
    }
    ASSERT_EQ(sent.size(), 14u) << "PARIS: .--. .- .-. .. ...\n" << both.str();
    ASSERT_EQ(heard.size(), sent.size()) << both.str();
    for (size_t k = 0; k < sent.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "mark " << k << "\n" << both.str());
      EXPECT_NEAR((heard[k].length() - sent[k].length()) * msPerSample, 0, 1)
          << "the length, in ms";
      if (k == 0) continue;
      EXPECT_NEAR(((heard[k].start - heard[k - 1].start) -
                   (sent[k].start - sent[k - 1].start)) *
                      msPerSample,
                  0, 1)
          << "the interval from the mark before, in ms";
    }
  });
}

}  // namespace
}  // namespace paxmere
