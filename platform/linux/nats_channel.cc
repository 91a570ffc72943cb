#include "platform/linux/nats_channel.h"

#if PAXMERE_HAVE_NATS

#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/spsc_ring.h"

namespace paxmere {

namespace {

constexpr size_t kQueueSlots = 1024;
constexpr int64_t kReconnectWaitMs = 500;
constexpr int64_t kReconnectJitterMs = 250;
// How often the network thread looks for what to send.
constexpr auto kSendPeriod = std::chrono::milliseconds(2);

class NatsChannel : public MessageChannel {
 public:
  ~NatsChannel() override { Leave(); }

  bool Join(const ChannelAddress& address, std::string* reason) override {
    Leave();
    if (address.url.rfind("ws://", 0) == 0 ||
        address.url.rfind("wss://", 0) == 0) {
      *reason = "ws:// and wss:// are for the page: use nats:// or tls://";
      return false;
    }
    token_.clear();
    if (!address.tokenFile.empty()) {
      std::ifstream file(address.tokenFile);
      if (!file || !std::getline(file, token_) || token_.empty()) {
        *reason = "cannot read a token from " + address.tokenFile;
        return false;
      }
    }
    address_ = address;
    stop_ = false;
    lost_ = 0;
    state_ = ChannelState::Connecting;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Leave() override {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    state_ = ChannelState::Closed;
  }

  bool Publish(std::span<const uint8_t> bytes) override {
    if (out_.Push(bytes)) return true;
    ++lost_;
    return false;
  }

  bool Receive(ChannelMessage* message) override {
    long size = in_.Pop(message->bytes);
    if (size < 0) return false;
    message->size = static_cast<size_t>(size);
    return true;
  }

  ChannelState State() override { return state_; }
  std::string Reason() override {
    natsStatus status = error_;
    return status == NATS_OK ? "" : natsStatus_GetText(status);
  }
  uint32_t Lost() override { return lost_; }

 private:
  static void OnMessage(natsConnection*, natsSubscription*, natsMsg* msg,
                        void* closure) {
    auto* self = static_cast<NatsChannel*>(closure);
    std::span<const uint8_t> bytes(
        reinterpret_cast<const uint8_t*>(natsMsg_GetData(msg)),
        static_cast<size_t>(natsMsg_GetDataLength(msg)));
    if (!self->in_.Push(bytes)) ++self->lost_;
    natsMsg_Destroy(msg);
  }

  static void OnConnected(natsConnection*, void*) {}

  natsOptions* Options() {
    natsOptions* opts = nullptr;
    if (natsOptions_Create(&opts) != NATS_OK) return nullptr;
    natsOptions_SetURL(opts, address_.url.c_str());
    natsOptions_SetAllowReconnect(opts, true);
    natsOptions_SetMaxReconnect(opts, -1);
    natsOptions_SetReconnectWait(opts, kReconnectWaitMs);
    natsOptions_SetReconnectJitter(opts, kReconnectJitterMs,
                                   kReconnectJitterMs);
    // With a callback the first connection is made in the background too,
    // so a server that refuses (its credentials, say) never holds the
    // thread; the state is followed by polling.
    natsOptions_SetRetryOnFailedConnect(opts, true, OnConnected, nullptr);
    natsOptions_SetNoEcho(opts, true);
    if (!address_.user.empty()) {
      natsOptions_SetUserInfo(opts, address_.user.c_str(),
                              address_.password.c_str());
    }
    if (!token_.empty()) natsOptions_SetToken(opts, token_.c_str());
    if (address_.url.rfind("tls://", 0) == 0) natsOptions_SetSecure(opts, true);
    return opts;
  }

  void Follow(natsConnection* nc) {
    switch (natsConnection_Status(nc)) {
      case NATS_CONN_STATUS_CONNECTED:
        state_ = ChannelState::Connected;
        error_ = NATS_OK;
        break;
      case NATS_CONN_STATUS_CLOSED:
        state_ = ChannelState::Closed;
        break;
      case NATS_CONN_STATUS_CONNECTING:
        if (state_ != ChannelState::Retrying) state_ = ChannelState::Connecting;
        break;
      default:
        state_ = ChannelState::Retrying;
        if (error_ == NATS_OK) error_ = NATS_CONNECTION_DISCONNECTED;
        break;
    }
  }

  void Run() {
    natsOptions* opts = Options();
    natsConnection* nc = nullptr;
    natsSubscription* sub = nullptr;
    natsStatus status =
        opts ? natsConnection_Connect(&nc, opts) : NATS_NO_MEMORY;
    if (status == NATS_OK || status == NATS_NOT_YET_CONNECTED) {
      status = natsConnection_Subscribe(&sub, nc, address_.subject.c_str(),
                                        OnMessage, this);
    }
    if (status != NATS_OK) {
      error_ = status;
      state_ = ChannelState::Retrying;
    }
    uint8_t bytes[kMostChannelBytes];
    while (!stop_) {
      if (nc != nullptr) Follow(nc);
      for (long size; (size = out_.Pop(bytes)) >= 0;) {
        // While the server is away the client keeps what it is given, up to
        // its reconnect buffer; what it cannot keep is lost and counted.
        if (nc == nullptr ||
            natsConnection_Publish(nc, address_.subject.c_str(), bytes,
                                   static_cast<int>(size)) != NATS_OK) {
          ++lost_;
        }
      }
      std::this_thread::sleep_for(kSendPeriod);
    }
    natsSubscription_Destroy(sub);
    if (nc != nullptr) {
      natsConnection_Close(nc);
      natsConnection_Destroy(nc);
    }
    natsOptions_Destroy(opts);
  }

  ChannelAddress address_;
  std::string token_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<ChannelState> state_{ChannelState::Closed};
  std::atomic<natsStatus> error_{NATS_OK};
  std::atomic<uint32_t> lost_{0};
  SpscRing<kQueueSlots, kMostChannelBytes> out_;
  SpscRing<kQueueSlots, kMostChannelBytes> in_;
};

}  // namespace

std::unique_ptr<MessageChannel> MakeNatsChannel() {
  return std::make_unique<NatsChannel>();
}

}  // namespace paxmere

#else  // a build without libnats

namespace paxmere {

std::unique_ptr<MessageChannel> MakeNatsChannel() { return nullptr; }

}  // namespace paxmere

#endif
