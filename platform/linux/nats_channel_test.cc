// The NATS channel against a real nats-server on 127.0.0.1, started by the
// test on a free port, killed and started again for the reconnect; behind
// TLS with a certificate the test makes, and asking for a password.

#include "platform/linux/nats_channel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/nats_server_testutil.h"
#include "platform/linux/test_certificate_testutil.h"

namespace paxmere {
namespace {

using std::chrono::steady_clock;

// Waits up to seconds for done().
template <class Done>
bool Within(double seconds, Done done) {
  // The end is kept in fractions of a second, so a caller may pass 0.5. done() is tried before the
  // clock is read, so a condition that already holds gives true even with seconds at 0.
  auto end = steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Takes what has come on channel into got.
void Take(MessageChannel& channel, std::vector<uint8_t>* got) {
  // Receive gives false once nothing is waiting, which ends the loop. Only the first byte is kept:
  // the tests fill a message with one value, so that byte tells which message it was. Entries are
  // appended, so got grows over repeated calls until the caller clears it.
  ChannelMessage message;
  while (channel.Receive(&message)) got->push_back(message.bytes[0]);
}

// Two channels on one subject check order, the missing echo and the reconnect in a single run. The
// second half depends on the first: both channels must have been connected before the server is
// killed, so that it is the client's own reconnect that brings them back.
TEST(NatsChannelTest, CarriesMessagesAndComesBackAfterTheServerDid) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
  // Without libnats the factory gives nullptr, and the Join calls below would go through a null
  // pointer.
  if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
  NatsServer server;
  ASSERT_TRUE(server.Start());
  ChannelAddress address;
  address.url = server.url();
  address.subject = "paxmere.1.TEST";
  std::unique_ptr<MessageChannel> a = MakeNatsChannel();
  std::unique_ptr<MessageChannel> b = MakeNatsChannel();
  ASSERT_NE(a, nullptr);
  std::string reason;
  ASSERT_TRUE(a->Join(address, &reason)) << reason;
  ASSERT_TRUE(b->Join(address, &reason)) << reason;
  // Join returns as soon as the network thread is started, so true from it says nothing about the
  // server; the connection shows only in State().
  ASSERT_TRUE(Within(10, [&] {
    return a->State() == ChannelState::Connected &&
           b->State() == ChannelState::Connected;
  }));
  // Subscriptions take effect on the server a moment after connecting.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  std::vector<uint8_t> got;
  for (uint8_t n = 0; n < 20; ++n) {
    // Each message is 40 bytes of its own number, so the bytes Take collects should read 0, 1, 2
    // up to 19 if nothing is lost or reordered.
    std::vector<uint8_t> bytes(40, n);
    ASSERT_TRUE(a->Publish(bytes));
  }
  ASSERT_TRUE(Within(5, [&] {
    Take(*b, &got);
    return got.size() >= 20;
  }));
  for (uint8_t n = 0; n < 20; ++n) EXPECT_EQ(got[n], n);
  // Its own messages do not come back to it.
  ChannelMessage echo;
  // a subscribes to the subject it publishes on, so without the client's no-echo option its 20
  // messages would be waiting here. b has received them all by now, which gives an echo time to
  // arrive.
  EXPECT_FALSE(a->Receive(&echo));

  server.Stop();
  // The network thread sees the loss when it next looks at the connection, every 100 ms or sooner.
  // The reason is never blank then: with no error from the client, Follow puts in the text for a
  // disconnected state.
  ASSERT_TRUE(Within(10, [&] { return b->State() == ChannelState::Retrying; }));
  EXPECT_NE(b->Reason(), "");
  // Start uses the port chosen at construction again, so the URL both channels joined with still
  // leads to the server.
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(Within(20, [&] {
    return a->State() == ChannelState::Connected &&
           b->State() == ChannelState::Connected;
  }));
  // After a reconnect the client has to send its subscriptions again, so they need the same moment
  // as at first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  got.clear();
  // Values from 100 to 109 cannot be mistaken for the 0 to 19 of the first round.
  for (uint8_t n = 100; n < 110; ++n) {
    std::vector<uint8_t> bytes(8, n);
    ASSERT_TRUE(a->Publish(bytes));
  }
  ASSERT_TRUE(Within(5, [&] {
    Take(*b, &got);
    return got.size() >= 10;
  }));
  for (uint8_t n = 0; n < 10; ++n) EXPECT_EQ(got[n], 100 + n);
  a->Leave();
  b->Leave();
}

TEST(NatsChannelTest, AServerThatAsksForATokenTakesTheOneInTheFile) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
  if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
  NatsServer server({"--auth", "s3cret"});
  ASSERT_TRUE(server.Start());
  std::string token = testing::TempDir() + "/nats_token";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Join reads it. Join takes one line, without its newline.
  std::ofstream(token) << "s3cret\n";
  ChannelAddress address;
  address.url = server.url();
  address.subject = "paxmere.1.TEST";
  std::unique_ptr<MessageChannel> without = MakeNatsChannel();
  std::unique_ptr<MessageChannel> with = MakeNatsChannel();
  std::string reason;
  ASSERT_TRUE(without->Join(address, &reason)) << reason;
  // Changing address here does not touch the first channel, which made its client options and its
  // own copy during Join.
  address.tokenFile = token;
  ASSERT_TRUE(with->Join(address, &reason)) << reason;
  EXPECT_TRUE(
      Within(10, [&] { return with->State() == ChannelState::Connected; }));
  // A refused channel tries again 500 to 749 ms later, so this second leaves room for one more try
  // that must fail too.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_NE(without->State(), ChannelState::Connected);
  with->Leave();
  without->Leave();
}

// Whether a channel joined to address is connected within a few seconds,
// carrying a message to another on the same address; otherwise the
// reason it gives. Join itself must come back at once whatever the server
// does.
struct Outcome {
  bool connected = false;
  bool carried = false;
  std::string reason;
};

// Both channels are left before returning, so no network thread outlives the call and the caller
// may change the environment for its next case.
Outcome JoinAndSend(const ChannelAddress& address) {
  Outcome outcome;
  std::unique_ptr<MessageChannel> a = MakeNatsChannel();
  std::unique_ptr<MessageChannel> b = MakeNatsChannel();
  std::string reason;
  auto start = steady_clock::now();
  // When a cannot join, b is not tried, and reason holds a's words.
  bool joined = a->Join(address, &reason) && b->Join(address, &reason);
  // The connection is tried on the network thread, for up to 2000 ms; a Join that waited for it
  // would overrun this limit when the server is slow to answer.
  EXPECT_LT(steady_clock::now() - start, std::chrono::milliseconds(500));
  if (!joined) {
    outcome.reason = reason;
    return outcome;
  }
  outcome.connected = Within(3, [&] {
    return a->State() == ChannelState::Connected &&
           b->State() == ChannelState::Connected;
  });
  if (outcome.connected) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<uint8_t> bytes(12, 7), got;
    a->Publish(bytes);
    outcome.carried = Within(5, [&] {
      Take(*b, &got);
      return !got.empty();
    });
  } else {
    // What the screen shows beside "Server gone, retrying": the client's
    // words, not the place in its sources.
    EXPECT_EQ(a->State(), ChannelState::Retrying);
    // Read before Leave, while the channel is still retrying and the reason belongs to the last
    // failed try.
    outcome.reason = a->Reason();
    EXPECT_EQ(outcome.reason.find(".c:"), std::string::npos) << outcome.reason;
  }
  start = steady_clock::now();
  a->Leave();
  b->Leave();
  // Leave joins the network thread, which may be in the middle of a connection try of up to 2000
  // ms.
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3));
  return outcome;
}

TEST(NatsChannelTest, ConnectsBehindTlsOnlyToACertificateItCanVerify) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
  if (!OpensslInstalled()) GTEST_SKIP() << "openssl is not installed";
  if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
  ScratchDir scratch;
  const std::string& dir = scratch.path();
  TestCertificate made;
  std::string reason;
  ASSERT_TRUE(MakeTestCertificate(dir, &made, &reason)) << reason;
  NatsServer server(NatsServer::Configured(
      dir + "/tls.conf", "tls {\n  cert_file: \"" + made.certFile +
                             "\"\n  key_file: \"" + made.keyFile + "\"\n}\n"));
  ASSERT_TRUE(server.Start());

  struct Case {
    const char* what;
    std::string url;
    std::string caFile;
    bool connected;
    const char* reason;  // a part of the reason given, when not connected
    std::string systemStore = "";  // SSL_CERT_FILE, the system's store
  };
  // The row with a missing file fails inside Join, when the options are made; the other refused
  // rows join and then fail in the handshake, so their reason comes from the client.
  const Case cases[] = {
      {"its own authority", server.url("tls://"), made.caFile, true, ""},
      {"another authority", server.url("tls://"), made.otherCaFile, false,
       "certificate"},
      {"the system's trust store", server.url("tls://"), "", false,
       "certificate"},
      // A server that asks for TLS is met with it, and verified the same.
      {"nats:// to it", server.url(), made.otherCaFile, false, "certificate"},
      {"an authority that is no file", server.url("tls://"),
       dir + "/no-such-ca.pem", false, "certificate authority"},
      {"the authority in the system's trust store", server.url("tls://"), "",
       true, "", made.caFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelAddress address;
    address.url = c.url;
    address.subject = "paxmere.1.TLS";
    address.caFile = c.caFile;
    if (!c.systemStore.empty())
      setenv("SSL_CERT_FILE", c.systemStore.c_str(), 1);
    Outcome outcome = JoinAndSend(address);
    // Cleared for each row, or a later one would find the authority in the system's store.
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(outcome.connected, c.connected) << outcome.reason;
    EXPECT_EQ(outcome.carried, c.connected);
    // An empty c.reason is found at position 0, so connected rows pass this check as well.
    EXPECT_NE(outcome.reason.find(c.reason), std::string::npos)
        << outcome.reason;
  }
}

TEST(NatsChannelTest, TakesTheUserAndPasswordInTheUrl) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
  if (MakeNatsChannel() == nullptr) GTEST_SKIP() << "built without libnats";
  ScratchDir scratch;
  NatsServer server(NatsServer::Configured(
      scratch.path() + "/authorization.conf",
      "authorization {\n  user: k1ab\n  password: \"s3cret\"\n}\n"));
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* credentials;
    bool connected;
  };
  // The credentials carry their own @, because url() puts the host and port straight after what it
  // is given; the empty row gives a plain URL.
  const Case cases[] = {
      {"k1ab:s3cret@", true},
      {"k1ab:wrong@", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.credentials);
    ChannelAddress address;
    address.url = server.url(std::string("nats://") + c.credentials);
    address.subject = "paxmere.1.AUTH";
    Outcome outcome = JoinAndSend(address);
    EXPECT_EQ(outcome.connected, c.connected) << outcome.reason;
    EXPECT_EQ(outcome.carried, c.connected);
    if (!c.connected) {
      EXPECT_NE(outcome.reason.find("Authorization"), std::string::npos)
          << outcome.reason;
    }
  }
}

// Both refusals come from Join before it starts a thread, so no nats-server is needed.
TEST(NatsChannelTest, RefusesThePagesSchemesAndAMissingToken) {
  std::unique_ptr<MessageChannel> channel = MakeNatsChannel();
  if (channel == nullptr) GTEST_SKIP() << "built without libnats";
  ChannelAddress address;
  address.subject = "paxmere.1.TEST";
  std::string reason;
  address.url = "wss://example.invalid:443";
  EXPECT_FALSE(channel->Join(address, &reason));
  EXPECT_NE(reason.find("page"), std::string::npos) << reason;
  // The scheme is accepted here, so Join goes on to the token file and fails there, before
  // anything tries this port.
  address.url = "nats://127.0.0.1:1";
  address.tokenFile = "/nonexistent/token";
  EXPECT_FALSE(channel->Join(address, &reason));
  EXPECT_NE(reason.find("token"), std::string::npos) << reason;
}

}  // namespace
}  // namespace paxmere
