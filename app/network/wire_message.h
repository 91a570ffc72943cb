// The message "On the air" sends on a channel: one sender's key-down and
// key-up edges, stamped in ticks of the sender's own keyer clock, with its
// call sign and a sequence number. The format is fixed and versioned (the
// README's "On the air" section documents it byte for byte), shared by the
// terminal trainer and the page. EncodeWireMessage is the sending side's;
// ParseWireMessage checks everything a stranger's bytes can get wrong
// within one message and is all the receiving side believes; what only a
// stream of messages shows (order, stamps going on, floods) is the
// boundary's (receive_boundary.h).

#ifndef PAXMERE_APP_NETWORK_WIRE_MESSAGE_H_
#define PAXMERE_APP_NETWORK_WIRE_MESSAGE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/short_string.h"

namespace paxmere {

inline constexpr uint8_t kWireMagic = 'P';
inline constexpr uint8_t kWireVersion = 1;
// A call sign: 3 to 10 of A-Z, 0-9 and '/', with at least one digit and
// one letter.
inline constexpr int kShortestCall = 3;
inline constexpr int kLongestCall = 10;
// Edges one message carries: a sender publishes at each key-up or 50 ms
// after the oldest edge not yet sent, so a handful is the most a real hand
// fills; the bound keeps a message small.
inline constexpr int kMostWireEdges = 32;
// The largest message: header, the longest call, sequence, count, edges.
inline constexpr size_t kWireHeaderBytes = 3;
inline constexpr size_t kWireEdgeBytes = 5;
inline constexpr size_t kMostWireBytes =
    kWireHeaderBytes + kLongestCall + 4 + 1 + kMostWireEdges * kWireEdgeBytes;

struct WireEdge {
  bool down = false;  // key-down; key-up otherwise
  uint32_t tick = 0;  // the sender's keyer clock, 3414 us a tick
  bool operator==(const WireEdge&) const = default;
};

struct WireMessage {
  BoundedString<kLongestCall> call;
  uint32_t sequence = 0;
  std::vector<WireEdge> edges;
  bool operator==(const WireMessage&) const = default;
};

// Why a message is refused.
enum class WireFault : uint8_t {
  None,
  TooLarge,   // more than kMostWireBytes
  Truncated,  // shorter than its own counts say, or longer
  BadMagic,
  BadVersion,
  BadCall,       // not a call sign
  BadEdgeCount,  // none, or more than kMostWireEdges
  BadEdgeKind,   // neither down nor up, or two of a kind in a row
  StampsBack,    // an edge stamped before the one it follows
};

// A name for a fault, for the tests and the log of a bench.
const char* WireFaultName(WireFault fault);

// True for a call sign as the format takes it (upper case).
bool IsCallSign(std::string_view call);

// The bytes of message; its call must be a call sign, its edges 1 to
// kMostWireEdges, alternating and in stamp order.
std::vector<uint8_t> EncodeWireMessage(const WireMessage& message);

// Parses bytes into *message; on a fault *message is unspecified. Never
// reads past bytes, never allocates more than kMostWireEdges edges.
WireFault ParseWireMessage(std::span<const uint8_t> bytes,
                           WireMessage* message);

// The ticks from a to b on the sender's clock, right across its wrap.
inline int32_t TicksBetween(uint32_t a, uint32_t b) {
  return static_cast<int32_t>(b - a);
}

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_WIRE_MESSAGE_H_
