// A message server in memory for the simulation: the channels of several
// simulated trainers joined to one MemoryServer hear each other, each
// message after the delay a script gives it (in ticks), so that tests can
// play the network's latency and jitter exactly. Time is each publisher's
// and receiver's own simulated clock (the host's TicksPassed): machines
// run one after the other in a test, their clocks lined up at tick 0.

#ifndef PAXMERE_PLATFORM_SIM_MEMORY_CHANNEL_H_
#define PAXMERE_PLATFORM_SIM_MEMORY_CHANNEL_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_channel.h"

namespace paxmere {

class MemoryServer {
 public:
  // The delay of the n-th message published on the server (from 0), in
  // ticks; none unless set.
  void SetDelays(std::function<uint64_t(uint64_t n)> delay) {
    delay_ = std::move(delay);
  }

  struct Posted {
    std::string subject;
    int from;  // the channel that published it
    uint64_t arrives;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Posted>& posted() const { return posted_; }

 private:
  friend class MemoryChannel;
  int Attach() { return channels_++; }
  void Post(const std::string& subject, int from, uint64_t now,
            std::span<const uint8_t> bytes);

  std::function<uint64_t(uint64_t)> delay_;
  std::vector<Posted> posted_;
  int channels_ = 0;
};

class MemoryChannel : public MessageChannel {
 public:
  // clock gives this trainer's ticks (the simulated host's).
  MemoryChannel(MemoryServer* server, std::function<uint64_t()> clock)
      : server_(server), clock_(std::move(clock)), id_(server->Attach()) {}

  bool Join(const ChannelAddress& address, std::string* reason) override;
  void Leave() override { joined_ = false; }
  bool Publish(std::span<const uint8_t> bytes) override;
  bool Receive(ChannelMessage* message) override;
  ChannelState State() override {
    return joined_ ? ChannelState::Connected : ChannelState::Closed;
  }
  std::string Reason() override { return ""; }
  uint32_t Lost() override { return lost_; }

 private:
  MemoryServer* server_;
  std::function<uint64_t()> clock_;
  int id_;
  std::string subject_;
  bool joined_ = false;
  // The next of the server's messages this channel has not looked at.
  size_t next_ = 0;
  std::deque<size_t> waiting_;  // indexes into the server's messages
  uint32_t lost_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SIM_MEMORY_CHANNEL_H_
