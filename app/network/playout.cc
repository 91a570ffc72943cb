/*
 * Received edges become a queue of play ticks for each sender, and the passing of time drains it.
 * Take finds or adds the sender and has Schedule give each edge its tick; Step then moves what is
 * due from the queue into the key state that AnyKeyDown reads. Both must be given the same clock.
 */
#include "app/network/playout.h"

#include <algorithm>

#include "app/network/receive_boundary.h"

namespace paxmere {

// Senders are added at the end and never removed, so an index stays good; a reference may not
// survive the next addition.
int Playout::Find(std::string_view call) {
  for (size_t i = 0; i < senders_.size(); ++i) {
    if (senders_[i].call.view() == call) return static_cast<int>(i);
  }
  senders_.emplace_back().call = call;
  return static_cast<int>(senders_.size()) - 1;
}

void Playout::Schedule(Sender& sender, const WireEdge& edge, uint64_t now) {
  bool before = sender.started;
  // A long silence counts only between a key-up and a key-down, so a long mark never moves the
  // offset.
  bool fresh = !before || (edge.down && !sender.lastDown &&
                           TicksBetween(sender.lastStamp, edge.tick) >
                               static_cast<int32_t>(kTransmissionGapTicks));
  if (fresh) {
    sender.started = true;
    sender.baseStamp = edge.tick;
    sender.baseTick = now + delayTicks_;
  }
  int64_t due = static_cast<int64_t>(sender.baseTick) +
                TicksBetween(sender.baseStamp, edge.tick);
  // Never before the edge it follows, nor in the past.
  int64_t earliest = std::max<int64_t>(static_cast<int64_t>(now),
                                       before ? sender.lastPlay + 1 : 0);
  int64_t play;
  if (edge.down) {
    play = std::max(due, earliest);
    // With delay 20 and stamp 0 received at tick 0, stamp 34 is due at 54. Arriving at 60 it gets
    // a shift of 6, and its key-up at stamp 51 plays at 77.
    sender.markShift = play - due;
    if (sender.markShift > 0) ++lateMarks_;
  } else {
    // The mark keeps its length: its key-up is as late as its key-down.
    play = std::max(due + sender.markShift, earliest);
    // A shift above 0 means the key-down already counted this mark.
    if (play > due + sender.markShift && sender.markShift == 0) ++lateMarks_;
  }
  sender.lastStamp = edge.tick;
  sender.lastDown = edge.down;
  sender.lastPlay = static_cast<uint64_t>(play);
  sender.pending.push_back({static_cast<uint64_t>(play), edge.down});
}

int Playout::Take(const WireMessage& message, uint64_t now,
                  std::vector<Edge>* scheduled) {
  int index = Find(message.call.view());
  for (const WireEdge& edge : message.edges) {
    Schedule(senders_[index], edge, now);
    if (scheduled) scheduled->push_back(senders_[index].pending.back());
  }
  return index;
}

void Playout::Step(uint64_t now) {
  for (Sender& sender : senders_) {
    while (!sender.pending.empty() && sender.pending.front().tick <= now) {
      bool down = sender.pending.front().down;
      sender.pending.pop_front();
      // Set only when the key goes down, so a repeated key-down does not extend the limit below.
      if (down && !sender.down) sender.downSince = now;
      sender.down = down;
    }
    if (sender.down && now - sender.downSince > kLongestMarkTicks) {
      sender.down = false;
    }
  }
}

bool Playout::AnyKeyDown() const {
  return std::any_of(senders_.begin(), senders_.end(),
                     [](const Sender& sender) { return sender.down; });
}

}  // namespace paxmere
