/*
 * Pins the wire format down from both sides: the exact bytes of a known message, round trips at
 * the size limit and across the clock's wrap, and the fault given for each kind of damage. Sample
 * is the message most of this starts from, 29 bytes once encoded. The refusal cases change single
 * bytes of it by index, so a change to Sample shifts what they hit.
 */
#include "app/network/wire_message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace paxmere {
namespace {

WireMessage Sample() {
  WireMessage message;
  message.call = "DL1ABC";
  message.sequence = 0x01020304;
  message.edges = {{true, 100}, {false, 117}, {true, 134}};
  return message;
}

TEST(WireMessageTest, EncodesTheDocumentedBytes) {
  std::vector<uint8_t> bytes = EncodeWireMessage(Sample());
  // clang-format off
  std::vector<uint8_t> expected = {
      'P', 1,                          // magic, version
      6, 'D', 'L', '1', 'A', 'B', 'C',  // the call sign
      1, 2, 3, 4,                      // sequence
      3,                               // edges
      1, 0, 0, 0, 100,                 // down at 100
      0, 0, 0, 0, 117,                 // up at 117
      1, 0, 0, 0, 134};                // down at 134
  // clang-format on
  EXPECT_EQ(bytes, expected);
  WireMessage parsed;
  ASSERT_EQ(ParseWireMessage(bytes, &parsed), WireFault::None);
  EXPECT_EQ(parsed, Sample());
}

TEST(WireMessageTest, TheLargestMessageFitsItsBound) {
  WireMessage message = Sample();
  message.call = "VK2/DL1ABC";
  message.edges.clear();
  for (int i = 0; i < kMostWireEdges; ++i) {
    message.edges.push_back({i % 2 == 0, static_cast<uint32_t>(i * 10)});
  }
  std::vector<uint8_t> bytes = EncodeWireMessage(message);
  // 3 + 10 + 4 + 1 + 32 * 5 = 178 bytes, which takes a call of the full ten characters.
  EXPECT_EQ(bytes.size(), kMostWireBytes);
  WireMessage parsed;
  EXPECT_EQ(ParseWireMessage(bytes, &parsed), WireFault::None);
  EXPECT_EQ(parsed, message);
}

TEST(WireMessageTest, StampsGoOnAcrossTheClocksWrap) {
  WireMessage message = Sample();
  message.edges = {{true, 0xFFFFFFF0u}, {false, 5}};
  WireMessage parsed;
  EXPECT_EQ(ParseWireMessage(EncodeWireMessage(message), &parsed),
            WireFault::None);
  // 16 ticks lead up to the wrap and 5 follow it.
  EXPECT_EQ(TicksBetween(0xFFFFFFF0u, 5), 21);
}

TEST(WireMessageTest, RefusesWhatIsNotAMessage) {
  std::vector<uint8_t> good = EncodeWireMessage(Sample());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    WireFault fault;
  };
  // In the encoded Sample, index 2 is the call's length, 3 to 8 the call, 13 the edge count, 19
  // the second edge's kind and 23 the low byte of its stamp. So with(23, 99) turns 117 into 99,
  // behind the first edge's 100, and with(5, 'X') takes away the call's only digit.
  auto with = [&good](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Zeros would also fail the magic check, so TooLarge shows that the size is looked at first.
  std::vector<uint8_t> huge(kMostWireBytes + 1, 0);
  const Case cases[] = {
      {"empty", {}, WireFault::Truncated},
      {"header only", {'P', 1}, WireFault::Truncated},
      {"cut in the edges",
       {good.begin(), good.end() - 1},
       WireFault::Truncated},
      {"cut in the call",
       {good.begin(), good.begin() + 6},
       WireFault::Truncated},
      {"a byte more", longer, WireFault::Truncated},
      {"over the bound", huge, WireFault::TooLarge},
      {"magic", with(0, 'Q'), WireFault::BadMagic},
      {"version 0", with(1, 0), WireFault::BadVersion},
      {"version 2", with(1, 2), WireFault::BadVersion},
      {"call too short", with(2, 2), WireFault::BadCall},
      {"call too long", with(2, 11), WireFault::BadCall},
      {"lower case call", with(3, 'd'), WireFault::BadCall},
      {"call of letters", with(5, 'X'), WireFault::BadCall},
      {"no edges", with(13, 0), WireFault::BadEdgeCount},
      {"too many edges", with(13, kMostWireEdges + 1), WireFault::BadEdgeCount},
      {"edge kind 2", with(19, 2), WireFault::BadEdgeKind},
      {"two downs in a row", with(19, 1), WireFault::BadEdgeKind},
      {"stamp back", with(23, 99), WireFault::StampsBack},
      {"stamp repeated", with(23, 100), WireFault::StampsBack},
  };
  for (const Case& c : cases) {
    WireMessage parsed;
    // The streamed text, with its second parse, is evaluated only when the comparison fails.
    EXPECT_EQ(ParseWireMessage(c.bytes, &parsed), c.fault)
        << c.name << ": " << WireFaultName(ParseWireMessage(c.bytes, &parsed));
  }
}

TEST(WireMessageTest, CallSigns) {
  for (const char* call :
       {"DL1ABC", "K1A", "VK2/DL1ABC", "F5XYZ/P", "2E0AAA"}) {
    EXPECT_TRUE(IsCallSign(call)) << call;
  }
  // In order: two too short, no digit, no letter, lower case, a space, a slash at either end,
  // eleven characters, a hyphen.
  for (const char* call : {"", "AB", "ABCDEF", "123", "dl1abc", "DL1 ABC",
                           "/DL1AB", "DL1AB/", "DL1ABCDEFGH", "DL1-AB"}) {
    EXPECT_FALSE(IsCallSign(call)) << call;
  }
}

}  // namespace
}  // namespace paxmere
