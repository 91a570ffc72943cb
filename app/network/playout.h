// When the others' marks sound: each edge at the sender's stamp plus an
// offset fixed at the first edge of a transmission (the first after more
// than kTransmissionGapTicks of silence from that sender: the tick it was
// received minus its stamp) plus the receive delay, so that the network's
// jitter, while below the delay, never reaches the timing. A mark that
// comes too late is played late, as it was keyed (its length kept), and
// counted; the silence after it shortens to catch up, down to one tick,
// so nothing is reordered and no mark is stretched. A key held down
// longer than kLongestMarkTicks (its key-up lost) is let up. The
// exercise's foreground takes each accepted message and steps it once a
// tick; what it plays goes to the station voice and the senders' decoders.

#ifndef PAXMERE_APP_NETWORK_PLAYOUT_H_
#define PAXMERE_APP_NETWORK_PLAYOUT_H_

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "app/network/wire_message.h"

namespace paxmere {

// 2 s of silence end a transmission.
inline constexpr uint32_t kTransmissionGapTicks = 585;

class Playout {
 public:
  explicit Playout(uint32_t delayTicks) : delayTicks_(delayTicks) {}

  // An edge of a sender's key where it plays.
  struct Edge {
    uint64_t tick;
    bool down;
  };

  // Schedules the edges of message, received at tick now; returns the
  // sender's index (stable for the session). Each edge scheduled is
  // appended to *scheduled where given, in the order it plays, so that the
  // station voice can be told ahead.
  int Take(const WireMessage& message, uint64_t now,
           std::vector<Edge>* scheduled = nullptr);
  // Plays what is due at tick now: each sender's key as it stands after
  // it. Call once a tick, before asking KeyDown.
  void Step(uint64_t now);

  int senders() const { return static_cast<int>(senders_.size()); }
  std::string_view Call(int sender) const {
    return senders_[sender].call.view();
  }
  bool KeyDown(int sender) const { return senders_[sender].down; }
  // Any sender's key down: the station voice sounds.
  bool AnyKeyDown() const;
  // Marks played later than their time, since the start.
  uint32_t lateMarks() const { return lateMarks_; }

 private:
  struct Sender {
    BoundedString<kLongestCall> call;
    bool started = false;
    uint32_t baseStamp = 0;  // the transmission's first stamp
    uint64_t baseTick = 0;   // where it plays
    uint32_t lastStamp = 0;
    uint64_t lastPlay = 0;  // where the last edge scheduled plays
    bool lastDown = false;
    int64_t markShift = 0;  // how late the mark under way plays
    std::deque<Edge> pending;
    bool down = false;
    uint64_t downSince = 0;
  };

  int Find(std::string_view call);
  void Schedule(Sender& sender, const WireEdge& edge, uint64_t now);

  uint32_t delayTicks_;
  std::vector<Sender> senders_;
  uint32_t lateMarks_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_PLAYOUT_H_
