/*
 * Accept puts each message through its checks in a fixed order, and the first to fail ends it
 * through Refuse, which records the reason. The sender's sequence number and last edge move on
 * only when all have passed, so a refused message leaves the stream where it was. One that reached
 * the rate check has still been counted there.
 */
#include "app/network/receive_boundary.h"

namespace paxmere {

ReceiveBoundary::Sender* ReceiveBoundary::Find(std::string_view call) {
  for (Sender& sender : senders_) {
    if (sender.call.view() == call) return &sender;
  }
  return nullptr;
}

bool ReceiveBoundary::Muted(std::string_view call) const {
  for (const Sender& sender : senders_) {
    if (sender.call.view() == call) return sender.muted;
  }
  return false;
}

bool ReceiveBoundary::Refuse(BoundaryFault fault) {
  lastFault_ = fault;
  if (fault != BoundaryFault::OwnEcho) ++counts_.dropped;
  return false;
}

bool ReceiveBoundary::WithinRate(Sender& sender, uint64_t now) {
  if (sender.muted) return false;
  // The window starts anew with the first message after it has run out. Within one, 60 messages
  // pass and the 61st mutes the sender; the return above keeps a muted sender from being counted
  // twice.
  if (now - sender.windowStart >= kFloodWindowTicks) {
    sender.windowStart = now;
    sender.windowCount = 0;
  }
  if (++sender.windowCount <= kFloodMessages) return true;
  sender.muted = true;
  ++counts_.muted;
  return false;
}

BoundaryFault ReceiveBoundary::CheckStream(const Sender& sender,
                                           const WireMessage& message,
                                           bool afterGap) const {
  WireEdge last = sender.last;
  bool first = sender.sequence == 0;
  for (const WireEdge& edge : message.edges) {
    if (!first) {
      // An equal stamp is refused as well as an earlier one.
      if (TicksBetween(last.tick, edge.tick) <= 0) {
        return BoundaryFault::EdgeOutOfStep;
      }
      // After messages were lost the kinds may not follow on.
      if (edge.down == last.down && !afterGap) {
        return BoundaryFault::EdgeOutOfStep;
      }
      if (!edge.down && last.down &&
          static_cast<uint32_t>(TicksBetween(last.tick, edge.tick)) >
              kLongestMarkTicks) {
        return BoundaryFault::LongMark;
      }
    }
    first = false;
    // Only the first edge follows the gap; the others came in one message and must alternate.
    afterGap = false;
    last = edge;
  }
  return BoundaryFault::None;
}

bool ReceiveBoundary::Accept(std::span<const uint8_t> bytes, uint64_t now,
                             WireMessage* message) {
  if (ParseWireMessage(bytes, message) != WireFault::None) {
    return Refuse(BoundaryFault::Malformed);
  }
  if (message->call.view() == ownCall_.view()) {
    return Refuse(BoundaryFault::OwnEcho);
  }
  Sender* sender = Find(message->call.view());
  if (sender == nullptr) {
    if (static_cast<int>(senders_.size()) >= kMostSenders) {
      return Refuse(BoundaryFault::TooManySenders);
    }
    sender = &senders_.emplace_back();
    sender->call = message->call;
    sender->windowStart = now;
  }
  if (!WithinRate(*sender, now)) return Refuse(BoundaryFault::Flooding);
  bool known = sender->sequence != 0;
  // In a Sender, 0 means that nothing has been accepted yet, so no message may carry it.
  if (message->sequence == 0 ||
      (known && TicksBetween(sender->sequence, message->sequence) <= 0)) {
    return Refuse(BoundaryFault::OutOfOrder);
  }
  bool afterGap = known && message->sequence != sender->sequence + 1;
  BoundaryFault fault = CheckStream(*sender, *message, afterGap);
  if (fault != BoundaryFault::None) return Refuse(fault);
  if (afterGap) {
    // From 5 to 9 three messages were lost: 6, 7 and 8. They are counted only once the message has
    // passed.
    counts_.lost += static_cast<uint32_t>(
        TicksBetween(sender->sequence, message->sequence) - 1);
  }
  sender->sequence = message->sequence;
  sender->last = message->edges.back();
  ++counts_.accepted;
  lastFault_ = BoundaryFault::None;
  return true;
}

}  // namespace paxmere
