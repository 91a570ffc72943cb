/*
 * Joins the program's message channel to the page's client by forwarding each call to
 * Module.paxmereNet. The EM_JS functions carry numbers and addresses in the module's memory across
 * to JavaScript, and the WebChannel methods check the arguments and turn the results into the
 * channel's types. No state is kept here: the page holds the connection and the waiting messages.
 */
#include "platform/web/web_channel.h"

#include <emscripten.h>

namespace paxmere {

namespace {

EM_JS(int, NetJoin, (const char* url, const char* subject), {
  return Module.paxmereNet.join(UTF8ToString(url), UTF8ToString(subject));
});
EM_JS(void, NetLeave, (), { Module.paxmereNet.leave(); });
// slice copies the bytes, so the client can send them later, when the caller's buffer may hold
// something else.
EM_JS(int, NetPublish, (const uint8_t* bytes, int size),
      { return Module.paxmereNet.publish(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(int, NetReceive, (uint8_t * out, int capacity),
      { return Module.paxmereNet.receive(out, capacity); });
EM_JS(int, NetState, (), { return Module.paxmereNet.state(); });
EM_JS(int, NetLost, (), { return Module.paxmereNet.lost(); });

}  // namespace

bool WebChannel::Join(const ChannelAddress& address, std::string* reason) {
  // rfind from position 0 matches only at the start, so this is a prefix test; it is
  // case-sensitive.
  if (address.url.rfind("ws://", 0) != 0 &&
      address.url.rfind("wss://", 0) != 0) {
    *reason =
        "the page reaches a server through its WebSocket: ws:// or wss://";
    return false;
  }
  return NetJoin(address.url.c_str(), address.subject.c_str()) != 0;
}

void WebChannel::Leave() { NetLeave(); }

bool WebChannel::Publish(std::span<const uint8_t> bytes) {
  // Checked before the size is narrowed to int.
  if (bytes.size() > kMostChannelBytes) return false;
  return NetPublish(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool WebChannel::Receive(ChannelMessage* message) {
  int size = NetReceive(message->bytes, static_cast<int>(kMostChannelBytes));
  // Negative means no message was taken, and the size is left alone; 0 is an empty message and
  // counts as received.
  if (size < 0) return false;
  message->size = static_cast<size_t>(size);
  return true;
}

ChannelState WebChannel::State() {
  // The numbers are an agreement with the page's state(): change both together. A number not
  // listed reads as Closed.
  switch (NetState()) {
    case 0:
      return ChannelState::Unavailable;
    case 1:
      return ChannelState::Connecting;
    case 2:
      return ChannelState::Connected;
    case 3:
      return ChannelState::Retrying;
    default:
      return ChannelState::Closed;
  }
}

uint32_t WebChannel::Lost() { return static_cast<uint32_t>(NetLost()); }

}  // namespace paxmere
