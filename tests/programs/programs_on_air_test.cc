// Two real trainers on the air together: each paxmere in a tmux terminal
// of its own, both on one channel of a real nats-server on 127.0.0.1
// that the test starts, kills in the middle of the text and starts again.
// What one keys, the other's screen shows under the sender's call sign,
// as its decoder reads it; the server's going away is said on the screen,
// and the text keyed after it came back arrives. Servers that ask for a
// password or sit behind TLS: the right ones join, a wrong password or a
// certificate that cannot be verified is said on the screen, and the
// exercise goes on offline.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/nats_channel.h"
#include "platform/linux/nats_server_testutil.h"
#include "platform/linux/test_certificate_testutil.h"
#include "tests/harness/on_air_configuration_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

class OnTheAirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!NatsServer::Installed())
      GTEST_SKIP() << "nats-server is not installed";
    if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
    ASSERT_TRUE(server_.Start());
  }

  // Starts a trainer as call in dir and takes it onto the channel of
  // server (by default the plain one), with more of paxmere's options,
  // until its screen shows state.
  void GoOnTheAir(TmuxProgram& trainer, ScratchDir& dir,
                  const std::string& call, std::string server = "",
                  const std::vector<std::string>& options = {},
                  const std::string& state = "Connected") {
    if (server.empty()) server = server_.url();
    std::ofstream(dir.path() + "/TRAIN.CFG")
        << OnTheAirConfiguration(server, call);
    std::vector<std::string> args = {BuiltProgram("paxmere"), "--audio=none"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("TRAIN");
    ASSERT_TRUE(trainer.Start(args, dir.path()));
    ASSERT_TRUE(trainer.WaitFor("Key anything", 10000));
    trainer.Type("e");
    ASSERT_TRUE(trainer.WaitFor("0 On the air", 10000));
    // A keyed 0 chooses no item at once: the highlight goes down to it,
    // past the eight above it.
    trainer.Type("eeeeeeeek");
    ASSERT_TRUE(trainer.WaitFor("1 Begin", 10000));
    trainer.Type("1");
    ASSERT_TRUE(trainer.WaitFor(state, 10000)) << ScreenOf(trainer);
  }

  static std::string ScreenOf(TmuxProgram& trainer) {
    std::string screen;
    for (const std::string& row : trainer.Screen()) screen += row + "\n";
    return screen;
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
  EXPECT_TRUE(b.WaitFor("PARIS", 30000)) << ScreenOf(b);
  // Nothing was refused at either end.
  EXPECT_TRUE(b.Shows("Late 0"));
}

// One server behind TLS that asks for a password, with a certificate the
// test made: the trainer that trusts its authority (--net-ca) and gives
// the password in the URL joins; one with a wrong password and one that
// cannot verify the certificate say why on the screen and key on offline.
TEST_F(OnTheAirTest, ATlsServerWithAPasswordTakesOnlyTheRightOnes) {
  if (!OpensslInstalled()) GTEST_SKIP() << "openssl is not installed";
  ScratchDir files;
  TestCertificate made;
  std::string reason;
  ASSERT_TRUE(MakeTestCertificate(files.path(), &made, &reason)) << reason;
  NatsServer secure(NatsServer::Configured(
      files.path() + "/secure.conf",
      "tls {\n  cert_file: \"" + made.certFile + "\"\n  key_file: \"" +
          made.keyFile +
          "\"\n}\nauthorization {\n  user: k1ab\n  password: s3cret\n}\n"));
  ASSERT_TRUE(secure.Start());
  std::string ca = "--net-ca=" + made.caFile;

  ScratchDir dirA, dirB, dirC;
  TmuxProgram right, wrong, unverified;
  GoOnTheAir(right, dirA, "K1AB", secure.url("tls://k1ab:s3cret@"), {ca});
  GoOnTheAir(wrong, dirB, "DL1ME", secure.url("tls://k1ab:wrong@"), {ca},
             "Authorization Violation");
  GoOnTheAir(unverified, dirC, "G4XYZ", secure.url("tls://k1ab:s3cret@"), {},
             "SSL handshake error");
  if (HasFatalFailure()) return;
  for (TmuxProgram* offline : {&wrong, &unverified}) {
    offline->Type("test");
    EXPECT_TRUE(offline->WaitFor("You         TEST", 30000))
        << ScreenOf(*offline);
    EXPECT_FALSE(offline->Shows("Connected")) << ScreenOf(*offline);
  }
  EXPECT_TRUE(right.Shows("Connected")) << ScreenOf(right);
}

}  // namespace
}  // namespace paxmere
