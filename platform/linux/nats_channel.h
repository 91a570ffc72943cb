// The message channel of the Linux trainer: a NATS server, through the C
// client (libnats), for "On the air". Publish queues on a lock-free ring
// that a network thread of its own drains into the client; messages come
// in on the client's thread into another ring the foreground takes from;
// so the keyer and the foreground never call the client or wait for it.
// The connection is made and, when the server goes away, made again by
// the client in the background, retried every half second or so (with
// jitter) without end, while the exercise goes on offline. nats://,
// tls:// URLs (user and password in the URL, or a token from a file);
// ws:// and wss:// are the page's.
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
