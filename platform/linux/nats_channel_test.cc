// The NATS channel against a real nats-server on 127.0.0.1, started by the
// test on a free port, killed and started again for the reconnect.

#include "platform/linux/nats_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/nats_server_testutil.h"

namespace paxmere {
namespace {

using std::chrono::steady_clock;

// Waits up to seconds for done().
template <class Done>
bool Within(double seconds, Done done) {
  auto end = steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Takes what has come on channel into got.
void Take(MessageChannel& channel, std::vector<uint8_t>* got) {
  ChannelMessage message;
  while (channel.Receive(&message)) got->push_back(message.bytes[0]);
}

TEST(NatsChannelTest, CarriesMessagesAndComesBackAfterTheServerDid) {
  if (!NatsServer::Installed()) GTEST_SKIP() << "nats-server is not installed";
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
  ASSERT_TRUE(Within(10, [&] {
    return a->State() == ChannelState::Connected &&
           b->State() == ChannelState::Connected;
  }));
  // Subscriptions take effect on the server a moment after connecting.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  std::vector<uint8_t> got;
  for (uint8_t n = 0; n < 20; ++n) {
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
  EXPECT_FALSE(a->Receive(&echo));

  server.Stop();
  ASSERT_TRUE(Within(10, [&] { return b->State() == ChannelState::Retrying; }));
  EXPECT_NE(b->Reason(), "");
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(Within(20, [&] {
    return a->State() == ChannelState::Connected &&
           b->State() == ChannelState::Connected;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  got.clear();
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
  std::ofstream(token) << "s3cret\n";
  ChannelAddress address;
  address.url = server.url();
  address.subject = "paxmere.1.TEST";
  std::unique_ptr<MessageChannel> without = MakeNatsChannel();
  std::unique_ptr<MessageChannel> with = MakeNatsChannel();
  std::string reason;
  ASSERT_TRUE(without->Join(address, &reason)) << reason;
  address.tokenFile = token;
  ASSERT_TRUE(with->Join(address, &reason)) << reason;
  EXPECT_TRUE(
      Within(10, [&] { return with->State() == ChannelState::Connected; }));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_NE(without->State(), ChannelState::Connected);
  with->Leave();
  without->Leave();
}

TEST(NatsChannelTest, RefusesThePagesSchemesAndAMissingToken) {
  std::unique_ptr<MessageChannel> channel = MakeNatsChannel();
  if (channel == nullptr) GTEST_SKIP() << "built without libnats";
  ChannelAddress address;
  address.subject = "paxmere.1.TEST";
  std::string reason;
  address.url = "wss://example.invalid:443";
  EXPECT_FALSE(channel->Join(address, &reason));
  EXPECT_NE(reason.find("page"), std::string::npos) << reason;
  address.url = "nats://127.0.0.1:1";
  address.tokenFile = "/nonexistent/token";
  EXPECT_FALSE(channel->Join(address, &reason));
  EXPECT_NE(reason.find("token"), std::string::npos) << reason;
}

}  // namespace
}  // namespace paxmere
