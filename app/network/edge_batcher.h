// The sending side of "On the air": turns the keyer's trace of what the
// user keyed (keying_trace.h) into wire messages of key-down and key-up
// edges, one when an element ends or once the oldest edge not yet sent is
// kBatchTicks old, whichever comes first (a long mark's key-down goes out
// before its key-up). Pure: the exercise feeds it the trace and the tick
// each tick and publishes what it hands back.

#ifndef PAXMERE_APP_NETWORK_EDGE_BATCHER_H_
#define PAXMERE_APP_NETWORK_EDGE_BATCHER_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/network/wire_message.h"
#include "keyer/keying_trace.h"

namespace paxmere {

// 50 ms.
inline constexpr uint32_t kBatchTicks = 15;

class EdgeBatcher {
 public:
  explicit EdgeBatcher(std::string_view call) : call_(call) {}

  // One record of the trace, taken at tick now of the foreground's clock.
  void Add(const TraceRecord& record, uint64_t now);
  // The message due at tick now, if one is.
  std::optional<WireMessage> Due(uint64_t now);

 private:
  WireMessage Take();

  BoundedString<kLongestCall> call_;
  uint32_t sequence_ = 0;
  std::vector<WireEdge> edges_;
  uint64_t oldest_ = 0;
  bool elementEnded_ = false;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_EDGE_BATCHER_H_
