#include "app/network/net_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"
#include "keyer/keying_trace.h"
#include "morse/morse_code.h"
#include "morse/morse_testutil.h"
#include "morse/typed_keying.h"
#include "platform/sim/memory_channel.h"
#include "platform/sim/sim_platform.h"
#include "sound/tone_changes.h"

namespace paxmere {
namespace {

using Tones = std::vector<ToneChange>;

ChannelAddress Address() {
  ChannelAddress address;
  address.url = "memory";
  address.subject = "paxmere.1.PRACTICE";
  return address;
}

// Machine A: the keyer at 100 characters a minute keys text typed for
// its hand, and its session publishes on server; returns its sidetone's
// changes.
Tones KeyOnA(MemoryServer& server, const char* text, uint64_t ticks) {
  KeyerRig rig;
  ResetMorseModules();
  TypedKeying typed;
  for (const char* c = text; *c; ++c) typed.Type(static_cast<char32_t>(*c));
  rig.OnTick([&typed, &rig](uint64_t) {
    TickExclusion exclusion;
    PaddleContacts held = typed.Tick();
    rig.sim.SetContacts(held.dot, held.dash);
  });
  MemoryChannel channel(&server, [&rig] { return rig.sim.Now(); });
  channel.Join(Address(), nullptr);
  ClearKeyingTrace();
  NetSession session(&channel, {"K1AB", 0, 700, 17});
  for (uint64_t t = 0; t < ticks; ++t) {
    rig.sim.Advance(1);
    session.Step(rig.sim.Now());
  }
  return rig.sim.tones();
}

// Machine B: nobody keys; its session hears server for ticks. Returns its
// station voice's changes and leaves its session's figures in *figures.
struct Heard {
  Tones tones;
  std::string text;
  std::string call;
  BoundaryCounts counts;
  uint32_t late = 0;
};
// Machine B's foreground wakes every tick unless wake says after how
// many ticks it wakes next.
Heard HearOnB(MemoryServer& server, uint32_t delayTicks, uint64_t ticks,
              const std::function<uint64_t(uint64_t)>& wake = nullptr) {
  SimPlatform sim;
  ScopedHost host(&sim);
  ResetMorseModules();
  MemoryChannel channel(&server, [&sim] { return sim.Now(); });
  channel.Join(Address(), nullptr);
  Heard heard;
  {
    NetSession session(&channel, {"DL1ME", delayTicks, 600, 17});
    for (uint64_t t = 0; t < ticks;) {
      uint64_t step = wake ? wake(t) : 1;
      sim.Advance(step);
      t += step;
      session.Step(sim.Now());
    }
    if (session.senders() > 0) {
      heard.text = session.Text(0);
      heard.call = std::string(session.Call(0));
    }
    heard.counts = session.counts();
    heard.late = session.lateMarks();
  }
  heard.tones = sim.tones();
  return heard;
}

// The changes of a, moved by shift ticks and at pitch hz.
Tones Shifted(const Tones& a, int64_t shift, uint16_t hz) {
  Tones moved;
  for (const ToneChange& change : a) {
    moved.push_back({change.tick + shift, change.hz ? hz : uint16_t{0}});
  }
  return moved;
}

TEST(NetSessionTest, TwoMachinesKeyAndHearTickForTick) {
  struct Case {
    const char* name;
    std::function<uint64_t(uint64_t)> delays;
    std::function<uint64_t(uint64_t)> wake = nullptr;
  } const cases[] = {
      {"no latency", nullptr},
      {"steady latency", [](uint64_t) { return 30; }},
      // Jitter of up to 200 ticks, below the delay of 234.
      {"jitter below the delay", [](uint64_t n) { return (n * 37) % 200; }},
      // The hearer's foreground wakes up to 12 ticks late, as a busy
      // machine's does: the tick step sounds the marks at their ticks all
      // the same, and the decoder reads every tick.
      {"a foreground that wakes late",
       [](uint64_t n) { return (n * 37) % 100; },
       [](uint64_t t) { return 1 + (t * 7919) % 13; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryServer server;
    server.SetDelays(c.delays);
    Tones keyed = KeyOnA(server, "CQ DE K1AB", 3000);
    ASSERT_GE(keyed.size(), 40u);
    Heard heard = HearOnB(server, 234, 4000, c.wake);
    ASSERT_FALSE(heard.tones.empty());
    // The first key-down sounds its first message's arrival plus the
    // delay later; every later edge as keyed.
    int64_t shift = static_cast<int64_t>(heard.tones[0].tick) -
                    static_cast<int64_t>(keyed[0].tick);
    EXPECT_EQ(heard.tones, Shifted(keyed, shift, 600));
    EXPECT_EQ(heard.late, 0u);
    EXPECT_EQ(heard.call, "K1AB");
    EXPECT_EQ(heard.text, "CQ DE K1AB ");
    EXPECT_EQ(heard.counts.dropped, 0u);
    EXPECT_EQ(heard.counts.lost, 0u);
  }
}

TEST(NetSessionTest, JitterOverTheDelayPlaysMarksLateButInOrder) {
  MemoryServer server;
  // Every fifth message 300 ticks late, over the delay of 100.
  server.SetDelays([](uint64_t n) { return n % 5 == 4 ? 300 : 0; });
  Tones keyed = KeyOnA(server, "PARIS", 2000);
  Heard heard = HearOnB(server, 100, 3000);
  EXPECT_GT(heard.late, 0u);
  ASSERT_EQ(heard.tones.size(), keyed.size());
  for (size_t i = 1; i < heard.tones.size(); ++i) {
    EXPECT_GT(heard.tones[i].tick, heard.tones[i - 1].tick) << i;
  }
  // No mark is cut short; one whose key-up came late sounded on until
  // it came (a key-down played cannot be taken back).
  for (size_t i = 0; i + 1 < keyed.size(); i += 2) {
    EXPECT_GE(heard.tones[i + 1].tick - heard.tones[i].tick,
              keyed[i + 1].tick - keyed[i].tick)
        << i;
  }
}

TEST(NetSessionTest, ABadPeerChangesNothingButTheCounts) {
  MemoryServer server;
  Tones keyed = KeyOnA(server, "TEST", 1500);
  size_t good = server.posted().size();
  // A peer on the same server, heard once the good text is over.
  server.SetDelays([good](uint64_t n) { return n < good ? 0 : 1500; });
  {
    SimPlatform peer;
    ScopedHost host(&peer);
    MemoryChannel channel(&server, [&peer] { return peer.Now(); });
    channel.Join(Address(), nullptr);
    std::vector<uint8_t> junk = {'P', 1, 200};
    channel.Publish(junk);
    WireMessage message;
    message.call = "N0BAD";
    message.sequence = 1;
    message.edges = {{true, 10}, {false, 9000}};  // a mark of 26 s
    channel.Publish(EncodeWireMessage(message));
    for (uint32_t n = 2; n < 200; ++n) {  // a flood
      message.sequence = n;
      message.edges = {{n % 2 == 0, n * 2}};
      channel.Publish(EncodeWireMessage(message));
    }
  }
  ASSERT_GT(server.posted().size(), good);
  Heard heard = HearOnB(server, 100, 2500);
  int64_t shift = static_cast<int64_t>(heard.tones[0].tick) -
                  static_cast<int64_t>(keyed[0].tick);
  ASSERT_GE(heard.tones.size(), keyed.size());
  EXPECT_EQ(Tones(heard.tones.begin(), heard.tones.begin() + keyed.size()),
            Shifted(keyed, shift, 600));
  EXPECT_EQ(heard.text, "TEST ");
  EXPECT_EQ(heard.counts.muted, 1u);
  // The junk, the long mark, and the flood past the 60 messages of its
  // first second (the long mark counted among them).
  EXPECT_EQ(heard.counts.dropped, 1u + 1u + (198u - 59u));
}

}  // namespace
}  // namespace paxmere
