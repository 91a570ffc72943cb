/*
 * Collects key edges in order in Add and hands them out in numbered batches through Due, which a
 * caller repeats until it returns nothing.
 */
#include "app/network/edge_batcher.h"

#include <algorithm>

namespace paxmere {

void EdgeBatcher::Add(const TraceRecord& record, uint64_t now) {
  bool down = record.step == TraceStep::MarkStart;
  bool up =
      record.step == TraceStep::DotEnd || record.step == TraceStep::DashEnd;
  if (!down && !up) return;
  if (edges_.empty()) oldest_ = now;
  edges_.push_back({down, record.tick});
  elementEnded_ = elementEnded_ || up;
}

WireMessage EdgeBatcher::Take() {
  WireMessage message;
  message.call = call_;
  message.sequence = ++sequence_;
  // Zero is skipped when the counter wraps: 4294967295 is followed by 1.
  if (sequence_ == 0) message.sequence = sequence_ = 1;
  size_t n = std::min<size_t>(edges_.size(), kMostWireEdges);
  message.edges.assign(edges_.begin(), edges_.begin() + n);
  edges_.erase(edges_.begin(), edges_.begin() + n);
  elementEnded_ = false;
  // Edges beyond the limit stay queued; a key-up among them makes the next message due at once.
  for (const WireEdge& edge : edges_)
    elementEnded_ = elementEnded_ || !edge.down;
  return message;
}

std::optional<WireMessage> EdgeBatcher::Due(uint64_t now) {
  if (edges_.empty()) return std::nullopt;
  if (elementEnded_ || now - oldest_ >= kBatchTicks ||
      edges_.size() >= kMostWireEdges) {
    return Take();
  }
  return std::nullopt;
}

}  // namespace paxmere
