// Two real trainers on the air together: each paxmere in a tmux terminal
// of its own, both on one channel of a real nats-server on 127.0.0.1
// that the test starts, kills in the middle of the text and starts again.
// What one keys, the other's screen shows under the sender's call sign,
// as its decoder reads it; the server's going away is said on the screen,
// and the text keyed after it came back arrives.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/nats_channel.h"
#include "platform/linux/nats_server_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

// The values of a configuration at their defaults, the extended trainer
// on, then the lines of "On the air".
std::string Configuration(const std::string& server, const std::string& call) {
  std::vector<std::string> lines = {
      "h1",  "h2",   "h3", "120",  "800",  "3000",    "1000", "150",
      "800", "",     "1",  "3000", "1000", "50",      "100",  "250",
      "200", "1000", "3",  "30",   "10",   "30",      "30",   "60",
      "30",  "10",   "0",  "0",    "1",    "PAXMERE", "0",    "0"};
  for (int i = 33; i <= 43; ++i) lines.push_back("0");
  lines.push_back("1");
  // The course's lines at their defaults.
  for (const char* line : {"KOCH", "1", "100", "0", "5", "10", "90", "0",
                           "1000", "RAGCHEW"}) {
    lines.push_back(line);
  }
  for (std::string line : {server, std::string("NIGHT"), call,
                           std::string("400"), std::string("600")}) {
    lines.push_back(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class OnTheAirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!NatsServer::Installed())
      GTEST_SKIP() << "nats-server is not installed";
    if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
    ASSERT_TRUE(server_.Start());
  }

  // Starts a trainer as call in dir and takes it onto the channel.
  void GoOnTheAir(TmuxProgram& trainer, ScratchDir& dir,
                  const std::string& call) {
    std::ofstream(dir.path() + "/TRAIN.CFG")
        << Configuration(server_.url(), call);
    ASSERT_TRUE(trainer.Start(
        {BuiltProgram("paxmere"), "--audio=none", "TRAIN"}, dir.path()));
    ASSERT_TRUE(trainer.WaitFor("Key anything", 10000));
    trainer.Type("e");
    ASSERT_TRUE(trainer.WaitFor("0 On the air", 10000));
    // A keyed 0 chooses no item at once: the highlight goes down to it,
    // past the eight above it.
    trainer.Type("eeeeeeeek");
    ASSERT_TRUE(trainer.WaitFor("1 Begin", 10000));
    trainer.Type("1");
    ASSERT_TRUE(trainer.WaitFor("Connected", 10000));
  }

  NatsServer server_;
};

TEST_F(OnTheAirTest, TwoTrainersHearEachOtherAcrossAServerThatWentAway) {
  ScratchDir dirA, dirB;
  TmuxProgram a, b;
  GoOnTheAir(a, dirA, "K1AB");
  GoOnTheAir(b, dirB, "DL1ME");
  if (HasFatalFailure()) return;

  a.Type("cq de k1ab");
  EXPECT_TRUE(a.WaitFor("You         CQ DE K1AB", 30000));
  EXPECT_TRUE(b.WaitFor("K1AB        CQ DE K1AB", 30000));
  b.Type("r r");
  EXPECT_TRUE(a.WaitFor("DL1ME       R R", 30000));

  server_.Stop();
  EXPECT_TRUE(a.WaitFor("Server gone, retrying", 10000));
  EXPECT_TRUE(b.WaitFor("Server gone, retrying", 10000));
  ASSERT_TRUE(server_.Start());
  EXPECT_TRUE(a.WaitFor("Connected", 20000));
  EXPECT_TRUE(b.WaitFor("Connected", 20000));
  a.Type(" paris");
  EXPECT_TRUE(b.WaitFor("PARIS", 30000)) << [&] {
    std::string screen;
    for (const std::string& row : b.Screen()) screen += row + "\n";
    return screen;
  }();
  // Nothing was refused at either end.
  EXPECT_TRUE(b.Shows("Late 0"));
}

}  // namespace
}  // namespace paxmere
