// The checks every message from the channel passes before anything is
// played: the message itself (wire_message.h), then what only its
// sender's stream shows: sequence numbers that go on (an older one is
// dropped, a gap counted as lost), edges that continue the sender's last
// one (the other kind, a later stamp), no mark over kLongestMarkTicks, and
// no flood: a sender of more than kFloodMessages messages within one
// second is muted for the session. Whatever fails is dropped and counted,
// never thrown; the trainer's own echo is left out uncounted. The
// exercise's foreground runs it on each message it takes from the channel.

#ifndef PAXMERE_APP_NETWORK_RECEIVE_BOUNDARY_H_
#define PAXMERE_APP_NETWORK_RECEIVE_BOUNDARY_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/network/wire_message.h"
#include "base/tick.h"

namespace paxmere {

// 10 s: longer than any mark a hand keys; a longer one is a stuck key.
inline constexpr uint32_t kLongestMarkTicks = 2929;
// One second of the receiver's clock, and the messages a sender may send
// in it: at 350 characters a minute a hand keys about 30 elements a
// second, one message each.
inline constexpr uint32_t kFloodWindowTicks = 292;
inline constexpr int kFloodMessages = 60;
// Senders the boundary follows at once; messages of any more are dropped.
inline constexpr int kMostSenders = 16;

struct BoundaryCounts {
  uint32_t accepted = 0;
  uint32_t dropped = 0;  // refused, whatever the reason
  uint32_t lost = 0;     // sequence numbers skipped: messages never seen
  uint32_t muted = 0;    // senders muted for flooding
  bool operator==(const BoundaryCounts&) const = default;
};

// Why the last message was refused, for the tests.
enum class BoundaryFault : uint8_t {
  None,
  Malformed,      // ParseWireMessage refused it
  OwnEcho,        // the trainer's own call: not counted
  OutOfOrder,     // a sequence number not above the last one
  EdgeOutOfStep,  // does not continue the sender's last edge
  LongMark,       // a mark over kLongestMarkTicks
  Flooding,       // the sender is muted
  TooManySenders,
};

class ReceiveBoundary {
 public:
  explicit ReceiveBoundary(std::string_view ownCall) : ownCall_(ownCall) {}

  // Checks bytes received at tick now of the receiver's clock; true with
  // the message in *message when it passes.
  bool Accept(std::span<const uint8_t> bytes, uint64_t now,
              WireMessage* message);

  const BoundaryCounts& counts() const { return counts_; }
  BoundaryFault lastFault() const { return lastFault_; }
  bool Muted(std::string_view call) const;

 private:
  struct Sender {
    BoundedString<kLongestCall> call;
    uint32_t sequence = 0;
    WireEdge last;
    uint64_t windowStart = 0;
    int windowCount = 0;
    bool muted = false;
  };

  Sender* Find(std::string_view call);
  bool Refuse(BoundaryFault fault);
  // The flood check, counting this message; false once muted.
  bool WithinRate(Sender& sender, uint64_t now);
  BoundaryFault CheckStream(const Sender& sender, const WireMessage& message,
                            bool afterGap) const;

  BoundedString<kLongestCall> ownCall_;
  std::vector<Sender> senders_;
  BoundaryCounts counts_;
  BoundaryFault lastFault_ = BoundaryFault::None;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_RECEIVE_BOUNDARY_H_
