#include "app/network/playout.h"

#include <gtest/gtest.h>

#include <vector>

namespace paxmere {
namespace {

WireMessage Message(const char* call, std::vector<WireEdge> edges) {
  WireMessage message;
  message.call = call;
  message.sequence = 1;
  message.edges = std::move(edges);
  return message;
}

// The ticks at which the key of sender went down and up, stepping from
// tick from to tick to, messages delivered at their ticks.
struct Delivery {
  uint64_t tick;
  WireMessage message;
};
std::vector<std::pair<uint64_t, bool>> Play(Playout& playout,
                                            std::vector<Delivery> deliveries,
                                            uint64_t to) {
  std::vector<std::pair<uint64_t, bool>> edges;
  bool down = false;
  size_t next = 0;
  for (uint64_t now = 0; now <= to; ++now) {
    while (next < deliveries.size() && deliveries[next].tick == now) {
      playout.Take(deliveries[next++].message, now);
    }
    playout.Step(now);
    if (playout.senders() > 0 && playout.KeyDown(0) != down) {
      down = playout.KeyDown(0);
      edges.push_back({now, down});
    }
  }
  return edges;
}

TEST(PlayoutTest, KeepsTheSendersTimingWhateverTheJitterBelowTheDelay) {
  Playout playout(100);
  // Sent at the key-ups (stamps 1017, 1085, 1119), received 10, 35 and
  // 0 ticks of jitter later than the first.
  std::vector<Delivery> deliveries = {
      {10, Message("K1AB", {{true, 1000}, {false, 1017}})},
      {88, Message("K1AB", {{true, 1034}, {false, 1085}})},
      {89, Message("K1AB", {{true, 1102}, {false, 1119}})},
  };
  auto edges = Play(playout, deliveries, 400);
  // The first edge plays at its arrival plus the delay, the rest as keyed.
  std::vector<std::pair<uint64_t, bool>> expected = {{110, true}, {127, false},
                                                     {144, true}, {195, false},
                                                     {212, true}, {229, false}};
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(playout.lateMarks(), 0u);
}

TEST(PlayoutTest, PlaysALateMarkLateWithItsLengthAndCatchesUp) {
  Playout playout(20);
  std::vector<Delivery> deliveries = {
      {0, Message("K1AB", {{true, 0}, {false, 17}})},
      // Due at 54, arrives at 60: six ticks late.
      {60, Message("K1AB", {{true, 34}, {false, 51}})},
      // The gap after the late mark shortens; this one is on time again.
      {70, Message("K1AB", {{true, 70}, {false, 87}})},
  };
  auto edges = Play(playout, deliveries, 300);
  std::vector<std::pair<uint64_t, bool>> expected = {{20, true}, {37, false},
                                                     {60, true}, {77, false},
                                                     {90, true}, {107, false}};
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(playout.lateMarks(), 1u);
}

TEST(PlayoutTest, NeverReordersWhenLatenessRunsIntoTheNextMark) {
  Playout playout(10);
  std::vector<Delivery> deliveries = {
      {0, Message("K1AB", {{true, 0}})},
      {40, Message("K1AB", {{false, 5}, {true, 8}, {false, 12}})},
  };
  auto edges = Play(playout, deliveries, 200);
  // Key-down at 10; its key-up was due at 15 but came at 40; the next mark
  // keeps its 4 ticks after a one-tick gap.
  std::vector<std::pair<uint64_t, bool>> expected = {
      {10, true}, {40, false}, {41, true}, {45, false}};
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(playout.lateMarks(), 2u);
}

TEST(PlayoutTest, ANewTransmissionTakesANewOffset) {
  Playout playout(50);
  std::vector<Delivery> deliveries = {
      {0, Message("K1AB", {{true, 0}, {false, 17}})},
      // 2 s and a tick later on the sender's clock, received with less
      // latency than before: played at its arrival plus the delay.
      {400, Message("K1AB", {{true, 17 + 586}, {false, 17 + 603}})},
  };
  auto edges = Play(playout, deliveries, 600);
  std::vector<std::pair<uint64_t, bool>> expected = {
      {50, true}, {67, false}, {450, true}, {467, false}};
  EXPECT_EQ(edges, expected);
  EXPECT_EQ(playout.lateMarks(), 0u);
}

TEST(PlayoutTest, LetsAStuckKeyUpAfterTenSeconds) {
  Playout playout(5);
  auto edges = Play(playout, {{0, Message("K1AB", {{true, 0}})}}, 4000);
  std::vector<std::pair<uint64_t, bool>> expected = {{5, true},
                                                     {5 + 2930, false}};
  EXPECT_EQ(edges, expected);
}

TEST(PlayoutTest, MixesSeveralSenders) {
  Playout playout(10);
  playout.Take(Message("K1AB", {{true, 0}, {false, 10}}), 0);
  playout.Take(Message("F5XY", {{true, 500}, {false, 530}}), 5);
  std::vector<bool> voice;
  for (uint64_t now = 0; now < 50; ++now) {
    playout.Step(now);
    voice.push_back(playout.AnyKeyDown());
  }
  for (uint64_t now = 0; now < 50; ++now) {
    EXPECT_EQ(voice[now], now >= 10 && now < 45) << now;
  }
  EXPECT_EQ(playout.Call(1), "F5XY");
}

}  // namespace
}  // namespace paxmere
