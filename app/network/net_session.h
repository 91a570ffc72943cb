// One session of "On the air", stepped once a tick by the exercise's
// foreground: the user's keying, taken from the keyer's trace, goes out on
// the channel in wire messages (edge_batcher.h); what comes in passes the
// boundary (receive_boundary.h) and is played through the station voice
// of the band, never the sidetone, at the others' pitch (playout.h; each
// edge handed to the tick step as soon as it is scheduled, which plays it
// at its tick: Platform::ScheduleStationTone), and
// read by an adaptive decoder of each sender's own. It publishes only by
// queueing on the channel, which sends from a thread of its own, so the
// keyer and the foreground never wait for the network. What the screen
// shows is read from it.

#ifndef PAXMERE_APP_NETWORK_NET_SESSION_H_
#define PAXMERE_APP_NETWORK_NET_SESSION_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/network/edge_batcher.h"
#include "app/network/letter_walk.h"
#include "app/network/playout.h"
#include "app/network/receive_boundary.h"
#include "keyer/hand_decoder.h"
#include "platform/message_channel.h"

namespace paxmere {

struct NetSessionSetup {
  std::string call;           // the user's call sign, validated
  uint32_t delayTicks = 234;  // the receive delay
  uint16_t pitch = 600;       // of the others
  uint16_t dotTicks = 14;     // where the others' decoders start
};

class NetSession {
 public:
  // Texts are kept to this many characters, the newest.
  static constexpr int kTextKept = 200;

  NetSession(MessageChannel* channel, const NetSessionSetup& setup);
  ~NetSession();

  // One tick of the foreground at tick now of the host's clock.
  void Step(uint64_t now);

  // What the user keyed, and whether it ended with SK.
  const std::string& ownText() const { return own_.text; }
  bool endOfWork() const { return endOfWork_; }
  int senders() const { return static_cast<int>(heard_.size()); }
  std::string_view Call(int sender) const { return playout_.Call(sender); }
  const std::string& Text(int sender) const {
    return heard_[sender]->reader.text;
  }
  const BoundaryCounts& counts() const { return boundary_.counts(); }
  uint32_t lateMarks() const { return playout_.lateMarks(); }
  // Messages lost on this side: not published or not taken.
  uint32_t lostHere() const { return channel_->Lost() + unsent_; }
  // Something the screen shows changed since the last call.
  bool TakeChanged();

 private:
  struct Reader {
    std::string text;
    uint32_t letters = 0;  // appended since the start
    LetterWalk walk;
    void Append(const ShortString& letters);
  };
  // A sender heard: its decoder, fed a tick at a time from the playout.
  struct Heard : KeyerEventSink {
    explicit Heard(uint16_t dotTicks) : decoder(this, dotTicks) {}
    void Post(KeyerEvent event) override {
      reader.Append(reader.walk.Take(event));
    }
    Reader reader;
    HandDecoder decoder;
  };

  // What the station voice of a sender was last told: the edge, its
  // tick, and how much later than the playout the mark under way sounds.
  struct Voice {
    uint64_t tick = 0;
    bool down = false;
    uint64_t shift = 0;
  };

  void Send(uint64_t now);
  void Hear(uint64_t now);
  void Play(uint64_t now);
  void PlayTick(uint64_t tick);
  void Tell(int sender, const Playout::Edge& edge, uint64_t now);

  MessageChannel* channel_;
  NetSessionSetup setup_;
  EdgeBatcher batcher_;
  ReceiveBoundary boundary_;
  Playout playout_;
  Reader own_;
  bool endOfWork_ = false;
  std::vector<std::unique_ptr<Heard>> heard_;
  std::vector<Voice> voices_;
  uint64_t played_ = 0;  // the last tick the playout was stepped to
  std::vector<Playout::Edge> scheduled_;  // kept for its capacity
  uint32_t unsent_ = 0;
  bool changed_ = true;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_NET_SESSION_H_
