/*
 * Feeds encoded messages to a ReceiveBoundary and checks whether each is taken, which fault is
 * noted and how the counts move. Bytes builds a message and the fixture's Accept hands it over
 * with an arrival time, so a test scripts both the sender's ticks and the receiver's clock.
 * GoogleTest makes a new fixture for each test, so no stream or mute carries over.
 */
#include "app/network/receive_boundary.h"

#include <gtest/gtest.h>

#include <vector>

namespace paxmere {
namespace {

std::vector<uint8_t> Bytes(const char* call, uint32_t sequence,
                           std::vector<WireEdge> edges) {
  WireMessage message;
  message.call = call;
  message.sequence = sequence;
  message.edges = std::move(edges);
  return EncodeWireMessage(message);
}

class BoundaryTest : public ::testing::Test {
 protected:
  bool Accept(const std::vector<uint8_t>& bytes, uint64_t now = 1000) {
    return boundary_.Accept(bytes, now, &message_);
  }
  ReceiveBoundary boundary_{"DL1ME"};
  WireMessage message_;
};

TEST_F(BoundaryTest, AStreamPassesAndItsOrderIsKept) {
  EXPECT_TRUE(Accept(Bytes("K1AB", 1, {{true, 10}, {false, 27}})));
  EXPECT_TRUE(Accept(Bytes("K1AB", 2, {{true, 44}})));
  // The first edge is an up because message 2 ended on a down at 44: alternation runs on across
  // messages.
  EXPECT_TRUE(Accept(Bytes("K1AB", 3, {{false, 95}, {true, 112}})));
  // Another sender's stream is its own.
  EXPECT_TRUE(Accept(Bytes("F5XY", 7, {{true, 5}, {false, 9}})));
  EXPECT_EQ(boundary_.counts(), (BoundaryCounts{4, 0, 0, 0}));
}

TEST_F(BoundaryTest, RefusesAndCountsWhatBreaksTheStream) {
  ASSERT_TRUE(Accept(Bytes("K1AB", 5, {{true, 100}, {false, 117}})));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    BoundaryFault fault;
  };
  // Each case meets the stream at sequence 5 with the key up at 117, since a refusal must leave it
  // as it was; so sequence 6 can be refused three times here and still be accepted below. At 3414
  // us a tick, 2930 ticks are 10.003 s and 2929 are 9.9996 s.
  const Case cases[] = {
      {"garbage", {1, 2, 3}, BoundaryFault::Malformed},
      {"same sequence", Bytes("K1AB", 5, {{true, 200}}),
       BoundaryFault::OutOfOrder},
      {"older sequence", Bytes("K1AB", 4, {{true, 200}}),
       BoundaryFault::OutOfOrder},
      {"sequence zero", Bytes("K2AB", 0, {{true, 200}}),
       BoundaryFault::OutOfOrder},
      {"stamp before the last edge", Bytes("K1AB", 6, {{true, 110}}),
       BoundaryFault::EdgeOutOfStep},
      {"up after up", Bytes("K1AB", 6, {{false, 200}}),
       BoundaryFault::EdgeOutOfStep},
      {"a mark over 10 s", Bytes("K1AB", 6, {{true, 200}, {false, 200 + 2930}}),
       BoundaryFault::LongMark},
  };
  uint32_t dropped = 0;
  for (const Case& c : cases) {
    EXPECT_FALSE(Accept(c.bytes)) << c.name;
    EXPECT_EQ(boundary_.lastFault(), c.fault) << c.name;
    EXPECT_EQ(boundary_.counts().dropped, ++dropped) << c.name;
  }
  // A mark of exactly 10 s passes, and nothing refused changed the stream.
  EXPECT_TRUE(Accept(Bytes("K1AB", 6, {{true, 200}, {false, 200 + 2929}})));
  EXPECT_EQ(boundary_.counts().lost, 0u);
}

TEST_F(BoundaryTest, CountsLostMessagesAndResynchronisesAfterThem) {
  ASSERT_TRUE(Accept(Bytes("K1AB", 1, {{true, 10}})));
  // 2 and 3 never came: the key-up went with them.
  EXPECT_TRUE(Accept(Bytes("K1AB", 4, {{true, 80}, {false, 97}})));
  // 4 - 1 - 1 = 2. After such a gap a down may follow a down.
  EXPECT_EQ(boundary_.counts().lost, 2u);
}

TEST_F(BoundaryTest, LeavesItsOwnEchoOutUncounted) {
  EXPECT_FALSE(Accept(Bytes("DL1ME", 1, {{true, 10}})));
  EXPECT_EQ(boundary_.lastFault(), BoundaryFault::OwnEcho);
  EXPECT_EQ(boundary_.counts(), BoundaryCounts{});
}

TEST_F(BoundaryTest, MutesAFloodForTheSession) {
  uint32_t tick = 0;
  uint32_t sequence = 0;
  // At the rate allowed, over several seconds, nothing is refused.
  for (int i = 0; i < kFloodMessages * 3; ++i) {
    // The last term adds one tick for each kFloodMessages messages, so message i + kFloodMessages
    // arrives kFloodWindowTicks + 1 after message i and the rate stays just inside the limit.
    uint64_t now =
        1000 + i * kFloodWindowTicks / kFloodMessages + i / kFloodMessages;
    tick += 2;
    ASSERT_TRUE(Accept(Bytes("K1AB", ++sequence, {{i % 2 == 0, tick}}), now))
        << i;
  }
  ASSERT_TRUE(Accept(Bytes("F5XY", 1, {{true, 1}}), 5000));
  // The <= sends kFloodMessages + 1 messages at the single time 5000, one more than the window
  // allows.
  for (int i = 0; i <= kFloodMessages; ++i) {
    tick += 2;
    Accept(Bytes("K1AB", ++sequence, {{i % 2 == 0, tick}}), 5000);
  }
  EXPECT_EQ(boundary_.lastFault(), BoundaryFault::Flooding);
  EXPECT_TRUE(boundary_.Muted("K1AB"));
  EXPECT_EQ(boundary_.counts().muted, 1u);
  // For the rest of the session, whatever its rate; the others go on.
  EXPECT_FALSE(Accept(Bytes("K1AB", ++sequence, {{true, tick + 900}}), 90000));
  EXPECT_TRUE(Accept(Bytes("F5XY", 2, {{false, 5}}), 90000));
  EXPECT_FALSE(boundary_.Muted("F5XY"));
}

TEST_F(BoundaryTest, FollowsABoundedNumberOfSenders) {
  // The number makes each call a different one, K0AB, K1AB and so on, so each takes up a sender's
  // place.
  for (int i = 0; i < kMostSenders; ++i) {
    std::string call = "K" + std::to_string(i) + "AB";
    ASSERT_TRUE(Accept(Bytes(call.c_str(), 1, {{true, 1}}))) << call;
  }
  EXPECT_FALSE(Accept(Bytes("N9ZZ", 1, {{true, 1}})));
  EXPECT_EQ(boundary_.lastFault(), BoundaryFault::TooManySenders);
}

}  // namespace
}  // namespace paxmere
