#include "platform/linux/nats_channel.h"

#if PAXMERE_HAVE_NATS

#include <nats/nats.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "base/spsc_ring.h"
#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr size_t kQueueSlots = 1024;
constexpr int64_t kReconnectWaitMs = 500;
constexpr int64_t kReconnectJitterMs = 250;
// How long one try at a server may take (the client's own default), and so
// the longest that leaving the channel waits for the network thread.
constexpr int64_t kConnectTimeoutMs = 2000;
// How often the network thread looks at the connection the client keeps
// when nothing is given it to send.
constexpr int64_t kFollowPeriodNs = 100'000'000;

// The client's error text without the place in its sources it may begin
// with ("(conn.c:733): "), which tells the user nothing.
std::string WithoutPlace(const char* text) {
  std::string_view view(text);
  size_t end = view.find("): ");
  if (!view.empty() && view[0] == '(' && end != std::string_view::npos) {
    view.remove_prefix(end + 3);
  }
  return std::string(view);
}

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
    natsOptions* opts = Options(address, reason);
    if (opts == nullptr) return false;
    address_ = address;
    stop_ = false;
    lost_ = 0;
    SetReason("");
    state_ = ChannelState::Connecting;
    thread_ = std::thread([this, opts] { Run(opts); });
    return true;
  }

  void Leave() override {
    if (!thread_.joinable()) return;
    stop_ = true;
    Wake();
    thread_.join();
    state_ = ChannelState::Closed;
  }

  bool Publish(std::span<const uint8_t> bytes) override {
    if (!out_.Push(bytes)) {
      ++lost_;
      return false;
    }
    Wake();
    return true;
  }

  bool Receive(ChannelMessage* message) override {
    long size = in_.Pop(message->bytes);
    if (size < 0) return false;
    message->size = static_cast<size_t>(size);
    return true;
  }

  ChannelState State() override { return state_; }
  std::string Reason() override {
    std::lock_guard<std::mutex> hold(reasonLock_);
    return reason_;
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

  // The client's options for address; nullptr with *reason when they
  // cannot be had (an authority that cannot be read).
  natsOptions* Options(const ChannelAddress& address, std::string* reason) {
    natsOptions* opts = nullptr;
    if (natsOptions_Create(&opts) != NATS_OK) {
      *reason = "no memory for the NATS client";
      return nullptr;
    }
    natsOptions_SetURL(opts, address.url.c_str());
    natsOptions_SetAllowReconnect(opts, true);
    natsOptions_SetMaxReconnect(opts, -1);
    natsOptions_SetReconnectWait(opts, kReconnectWaitMs);
    natsOptions_SetReconnectJitter(opts, kReconnectJitterMs,
                                   kReconnectJitterMs);
    natsOptions_SetTimeout(opts, kConnectTimeoutMs);
    natsOptions_SetNoEcho(opts, true);
    if (!address.user.empty()) {
      natsOptions_SetUserInfo(opts, address.user.c_str(),
                              address.password.c_str());
    }
    if (!token_.empty()) natsOptions_SetToken(opts, token_.c_str());
    if (address.url.rfind("tls://", 0) == 0) natsOptions_SetSecure(opts, true);
    if (!address.caFile.empty() &&
        natsOptions_LoadCATrustedCertificates(opts, address.caFile.c_str()) !=
            NATS_OK) {
      *reason = "cannot read a certificate authority from " + address.caFile;
      natsOptions_Destroy(opts);
      return nullptr;
    }
    return opts;
  }

  // Tries the server once, on the network thread (never the foreground's),
  // and subscribes; nullptr when it cannot be had, with the client's own
  // words for why (a refused password, a certificate that cannot be
  // verified) as the reason. The client makes the first connection itself
  // here, rather than in its background retries, because only this way
  // does it tell that reason.
  natsConnection* Connect(natsOptions* opts, natsSubscription** sub) {
    natsConnection* nc = nullptr;
    natsStatus status = natsConnection_Connect(&nc, opts);
    if (status == NATS_OK) {
      status = natsConnection_Subscribe(sub, nc, address_.subject.c_str(),
                                        OnMessage, this);
    }
    if (status == NATS_OK) {
      state_ = ChannelState::Connected;
      SetReason("");
      return nc;
    }
    const char* text = nats_GetLastError(nullptr);
    SetReason(text != nullptr && *text != '\0' ? WithoutPlace(text)
                                               : natsStatus_GetText(status));
    state_ = ChannelState::Retrying;
    Disconnect(&nc, sub);
    return nullptr;
  }

  static void Disconnect(natsConnection** nc, natsSubscription** sub) {
    natsSubscription_Destroy(*sub);
    *sub = nullptr;
    if (*nc == nullptr) return;
    natsConnection_Close(*nc);
    natsConnection_Destroy(*nc);
    *nc = nullptr;
  }

  // Follows a connection the client keeps: its reconnects in the
  // background, and the reason while it is away. False once the client
  // gave up on it (a server that refused the credentials again).
  bool Follow(natsConnection* nc) {
    natsConnStatus status = natsConnection_Status(nc);
    if (status == NATS_CONN_STATUS_CONNECTED) {
      state_ = ChannelState::Connected;
      return true;
    }
    state_ = ChannelState::Retrying;
    const char* text = nullptr;
    if (natsConnection_GetLastError(nc, &text) != NATS_OK && text != nullptr &&
        *text != '\0') {
      SetReason(WithoutPlace(text));
    } else if (Reason().empty()) {
      SetReason(natsStatus_GetText(NATS_CONNECTION_DISCONNECTED));
    }
    return status != NATS_CONN_STATUS_CLOSED;
  }

  void SetReason(const std::string& text) {
    std::lock_guard<std::mutex> hold(reasonLock_);
    if (reason_ != text) reason_ = text;
  }

  // Wakes the network thread: a futex wake, which never blocks the caller.
  void Wake() {
    pushed_.fetch_add(1, std::memory_order_release);
    WakeAll(pushed_);
  }

  // The next try at a server not had, half a second or so away.
  static steady_clock::time_point NextTry() {
    thread_local std::minstd_rand draw(std::random_device{}());
    return steady_clock::now() + milliseconds(kReconnectWaitMs) +
           milliseconds(draw() % kReconnectJitterMs);
  }

  // A time of the steady clock on the monotonic clock's nanoseconds.
  static int64_t NanosecondsAt(steady_clock::time_point when) {
    return MonotonicNs() +
           std::chrono::duration_cast<std::chrono::nanoseconds>(
               when - steady_clock::now())
               .count();
  }

  void Run(natsOptions* opts) {
    natsConnection* nc = nullptr;
    natsSubscription* sub = nullptr;
    steady_clock::time_point next = steady_clock::now();
    uint8_t bytes[kMostChannelBytes];
    while (!stop_) {
      uint32_t seen = pushed_.load(std::memory_order_acquire);
      if (nc != nullptr && !Follow(nc)) {
        Disconnect(&nc, &sub);
        next = NextTry();
      }
      if (nc == nullptr && steady_clock::now() >= next) {
        nc = Connect(opts, &sub);
        next = NextTry();
      }
      for (long size; (size = out_.Pop(bytes)) >= 0;) {
        // While the server is away the client keeps what it is given, up to
        // its reconnect buffer; what it cannot keep is lost and counted.
        if (nc == nullptr ||
            natsConnection_Publish(nc, address_.subject.c_str(), bytes,
                                   static_cast<int>(size)) != NATS_OK) {
          ++lost_;
        }
      }
      // Until something is given to send, or the connection wants a look.
      int64_t deadline = MonotonicNs() + kFollowPeriodNs;
      if (nc == nullptr) deadline = std::min(deadline, NanosecondsAt(next));
      WaitWhileEqualUntil(pushed_, seen, deadline);
    }
    Disconnect(&nc, &sub);
    natsOptions_Destroy(opts);
  }

  ChannelAddress address_;
  std::string token_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  // Counts what was given to send (and the end): the network thread
  // sleeps while it stays as it last saw it.
  std::atomic<uint32_t> pushed_{0};
  std::atomic<ChannelState> state_{ChannelState::Closed};
  // Written by the network thread, read by the foreground for the screen.
  std::mutex reasonLock_;
  std::string reason_;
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
