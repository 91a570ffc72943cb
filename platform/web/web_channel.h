// The message channel of the page: a NATS server's WebSocket listener
// through the nats.ws client the build bundles beside the page
// (web_page.js, Module.paxmereNet). Publish hands the message to the
// client, which sends it from the browser's event loop; what arrives
// waits in the page until Receive takes it; neither waits.

#ifndef PAXMERE_PLATFORM_WEB_WEB_CHANNEL_H_
#define PAXMERE_PLATFORM_WEB_WEB_CHANNEL_H_

#include "platform/message_channel.h"

namespace paxmere {

class WebChannel : public MessageChannel {
 public:
  bool Join(const ChannelAddress& address, std::string* reason) override;
  void Leave() override;
  bool Publish(std::span<const uint8_t> bytes) override;
  bool Receive(ChannelMessage* message) override;
  ChannelState State() override;
  std::string Reason() override { return ""; }
  uint32_t Lost() override;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_CHANNEL_H_
