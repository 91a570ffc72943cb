// The seam between the trainer and a message server: a channel that
// carries small byte messages to every trainer that joined the same one.
// The exercise "On the air" publishes its user's keying and takes the
// others' through it; the Linux platform gives one over NATS
// (platform/linux/nats_channel.h), the simulation an in-memory one with
// scripted delays (platform/sim/memory_channel.h). Nothing here blocks:
// Publish only queues (a network thread of the channel's own sends), and
// Receive only takes what has arrived, so neither the tick step nor the
// foreground's waits ever wait for the network.

#ifndef PAXMERE_PLATFORM_MESSAGE_CHANNEL_H_
#define PAXMERE_PLATFORM_MESSAGE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace paxmere {

// The largest message a channel carries; a larger one is not published,
// and one received larger is dropped and counted by the channel.
inline constexpr size_t kMostChannelBytes = 256;

// Where to join: the server (nats://, tls://, ws:// or wss:// URL), the
// subject, built by the caller from validated names only, and what a
// server that asks for them takes: a user and password, or a token read
// from a file; and the certificate authorities a tls:// server's
// certificate is verified against (a PEM file; empty for the system's
// trust store).
struct ChannelAddress {
  std::string url;
  std::string subject;
  std::string user;
  std::string password;
  std::string tokenFile;
  std::string caFile;
};

enum class ChannelState : uint8_t {
  Unavailable,  // this build has no client for the server
  Connecting,
  Connected,
  Retrying,  // the server went away; retried with back-off
  Closed,
};

// One message as received.
struct ChannelMessage {
  uint8_t bytes[kMostChannelBytes];
  size_t size = 0;
  std::span<const uint8_t> view() const { return {bytes, size}; }
};

class MessageChannel {
 public:
  virtual ~MessageChannel() = default;

  // Starts joining address in the background; false (with *reason) only
  // when it cannot even be tried (a bad URL, an unreadable token file).
  virtual bool Join(const ChannelAddress& address, std::string* reason) = 0;
  // Leaves the channel; waits for the channel's own thread to end.
  virtual void Leave() = 0;
  // Queues bytes to be sent; false when the queue is full or bytes is
  // over kMostChannelBytes (the message is lost and counted).
  virtual bool Publish(std::span<const uint8_t> bytes) = 0;
  // Takes the oldest message received into *message; false when none.
  virtual bool Receive(ChannelMessage* message) = 0;
  virtual ChannelState State() = 0;
  // Why the server is not connected, for the screen ("" when it is).
  virtual std::string Reason() = 0;
  // Messages lost on this side: the queues full, or too large.
  virtual uint32_t Lost() = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_MESSAGE_CHANNEL_H_
