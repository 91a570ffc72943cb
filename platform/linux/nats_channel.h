// The message channel of the Linux trainer: a NATS server, through the C
// client (libnats), for "On the air". Publish queues on a lock-free ring
// that a network thread of its own drains into the client; messages come
// in on the client's thread into another ring the foreground takes from;
// so the keyer and the foreground never call the client or wait for it.
// The network thread makes the connection, trying every half second or so
// (with jitter) until it is had, and the client makes it again in the
// background when the server goes away, without end, while the exercise
// goes on offline; a server that refuses (a wrong password, a certificate
// that cannot be verified) is tried the same way, with the client's reason
// for the screen. nats:// and tls:// URLs (user and password in the URL,
// or a token from a file; a tls:// server's certificate verified against
// the system's trust store and the authorities of a file the caller
// names); ws:// and wss:// are the page's.
//
// A build without libnats has none: MakeNatsChannel gives nullptr.

#ifndef PAXMERE_PLATFORM_LINUX_NATS_CHANNEL_H_
#define PAXMERE_PLATFORM_LINUX_NATS_CHANNEL_H_

#include <memory>

#include "platform/message_channel.h"

namespace paxmere {

std::unique_ptr<MessageChannel> MakeNatsChannel();

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_NATS_CHANNEL_H_
