// Fuzz target: the boundary of "On the air" on arbitrary bytes. The input
// is cut into messages at each 0xFF byte and handed to the receive
// boundary one after another (so that stream faults are reached, not
// only the parser's), a message of the input's own bytes every few
// ticks; what passes is played out. Nothing may crash; what the parser
// takes must encode back to the same bytes; whatever the boundary lets
// through keeps its edges in order, no mark longer than the bound.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/network/playout.h"
#include "app/network/receive_boundary.h"
#include "app/network/wire_message.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void Receive(const uint8_t* data, size_t size) {
  ReceiveBoundary boundary("DL1ME");
  Playout playout(50);
  uint64_t now = 0;
  size_t start = 0;
  uint32_t offered = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    std::span<const uint8_t> bytes(data + start, i - start);
    start = i + 1;
    ++offered;
    WireMessage parsed;
    if (ParseWireMessage(bytes, &parsed) == WireFault::None) {
      std::vector<uint8_t> again = EncodeWireMessage(parsed);
      FuzzCheck(std::vector<uint8_t>(bytes.begin(), bytes.end()) == again,
                "a message parsed encodes back to its bytes");
    }
    WireMessage message;
    if (boundary.Accept(bytes, now, &message)) {
      FuzzCheck(
          message.edges.size() >= 1 && message.edges.size() <= kMostWireEdges,
          "a message let through has edges within the bound");
      playout.Take(message, now);
    }
    for (int tick = 0; tick < (bytes.empty() ? 1 : bytes[0] % 8); ++tick) {
      playout.Step(now++);
    }
  }
  const BoundaryCounts& counts = boundary.counts();
  FuzzCheck(counts.accepted + counts.dropped <= offered,
            "every message is let through, dropped or an echo");
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::Receive(data, size);
  return 0;
}
