/*
 * Publishes stamped messages from one thread and takes them in another of the same process, so
 * both ends read one clock and a latency is a plain difference. Run builds the channels, waits
 * until they are connected, sends at a fixed pace and then lets the listening thread drain;
 * sequence numbers in the stamps show what was lost. MeasureNetLoad calls it with one URL and then
 * with three, and Report turns either Result, failed or not, into figures.
 */
#include "bench/net_load.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "bench/stats.h"
#include "platform/linux/nats_channel.h"
#include "platform/linux/nats_server_testutil.h"

namespace paxmere {

namespace {

constexpr int kChannels = 20;
constexpr int kSendersPerChannel = 10;
constexpr auto kPeriod = std::chrono::milliseconds(50);
// A wire message of a few edges.
constexpr size_t kMessageBytes = 40;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Copied raw into the front of each message, so it must stay trivially copyable and no longer than
// kMessageBytes.
struct Stamp {
  int64_t sentNs;
  uint32_t sender;
  uint32_t sequence;
};

// Built as {{}, 0, 0, reason} where no run took place, so the order of the fields matters. A
// non-empty failure makes Report skip the figures.
struct Result {
  std::vector<double> latencyMs;
  uint64_t sent = 0;
  uint64_t lost = 0;
  std::string failure;
};

ChannelAddress Address(const std::string& url, int channel) {
  ChannelAddress address;
  address.url = url;
  address.subject = "paxmere.1.BENCH-" + std::to_string(channel);
  return address;
}

bool AllConnected(const std::vector<std::unique_ptr<MessageChannel>>& all) {
  for (const auto& channel : all) {
    if (channel->State() != ChannelState::Connected) return false;
  }
  return true;
}

// Senders on the nodes in turn, each channel's listener on the node after
// its senders'.
Result Run(const std::vector<std::string>& urls, double seconds) {
  Result result;
  std::vector<std::unique_ptr<MessageChannel>> senders, listeners;
  std::string why;
  for (int c = 0; c < kChannels; ++c) {
    listeners.push_back(MakeNatsChannel());
    // With three nodes, channel 2 has its senders on node 2 and its listener on node 0; with one
    // URL both indices are 0.
    listeners.back()->Join(Address(urls[(c + 1) % urls.size()], c), &why);
    for (int s = 0; s < kSendersPerChannel; ++s) {
      senders.push_back(MakeNatsChannel());
      senders.back()->Join(Address(urls[c % urls.size()], c), &why);
    }
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!AllConnected(senders) || !AllConnected(listeners)) {
    if (std::chrono::steady_clock::now() > deadline) {
      result.failure = "not every client connected";
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Interest spreads over a cluster's routes a moment after subscribing.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // Numbers start at 1, so a 0 in lastSeen means that nothing has come from that sender yet.
  std::vector<uint32_t> nextSequence(senders.size(), 0);
  std::vector<uint32_t> lastSeen(senders.size(), 0);
  std::atomic<bool> sending{true};
  // Until the join, this thread alone touches latencyMs, lost and lastSeen, while the sending loop
  // keeps to sent and nextSequence; they share just the atomic flag, so no lock is needed.
  std::thread listen([&] {
    ChannelMessage message;
    int64_t quietSince = 0;
    for (;;) {
      bool any = false;
      for (auto& listener : listeners) {
        while (listener->Receive(&message)) {
          any = true;
          Stamp stamp;
          std::memcpy(&stamp, message.bytes, sizeof stamp);
          result.latencyMs.push_back((NowNs() - stamp.sentNs) / 1e6);
          if (stamp.sender < lastSeen.size()) {
            // A jump from 4 to 7 adds 7 - 4 - 1 = 2. The arithmetic is unsigned, so it counts on
            // each sender's numbers arriving in rising order.
            result.lost += stamp.sequence - lastSeen[stamp.sender] - 1;
            lastSeen[stamp.sender] = stamp.sequence;
          }
        }
      }
      if (any) quietSince = 0;
      if (!sending) {
        // Messages may still be on their way after the last send: the loop ends once 2 s pass
        // without one, and a late one restarts the wait.
        if (quietSince == 0) quietSince = NowNs();
        if (NowNs() - quietSince > 2'000'000'000) break;
      }
      if (!any) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  auto end =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto next = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end) {
    for (size_t s = 0; s < senders.size(); ++s) {
      uint8_t bytes[kMessageBytes] = {};
      Stamp stamp{NowNs(), static_cast<uint32_t>(s), ++nextSequence[s]};
      std::memcpy(bytes, &stamp, sizeof stamp);
      senders[s]->Publish(bytes);
      ++result.sent;
    }
    // Stepping from the planned time, not from now, keeps the time spent publishing from
    // stretching the period; a round that overruns is followed at once by the next.
    next += kPeriod;
    std::this_thread::sleep_until(next);
  }
  sending = false;
  listen.join();
  // What never came at the end counts as lost too.
  for (size_t s = 0; s < senders.size(); ++s) {
    // With 100 sent and 97 last seen, 3 more are lost; gaps before 97 were counted on arrival.
    result.lost += nextSequence[s] - lastSeen[s];
  }
  for (auto& channel : senders) channel->Leave();
  for (auto& channel : listeners) channel->Leave();
  return result;
}

void Report(const std::string& what, const Result& result,
            std::vector<Figure>* figures) {
  if (!result.failure.empty()) {
    for (const char* name : {" latency p50", " latency p99", " latency max"}) {
      figures->push_back(Skipped(what + name, "ms", {}, result.failure));
    }
    figures->push_back(
        Skipped(what + " messages lost", "", AtMost(0), result.failure));
    return;
  }
  figures->push_back(
      Measured(what + " latency p50", Percentile(result.latencyMs, 50), "ms"));
  figures->push_back(Measured(what + " latency p99",
                              Percentile(result.latencyMs, 99), "ms",
                              Below(200)));
  figures->push_back(
      Measured(what + " latency max", Largest(result.latencyMs), "ms"));
  figures->push_back(
      Measured(what + " messages sent", static_cast<double>(result.sent), ""));
  figures->push_back(Measured(what + " messages lost",
                              static_cast<double>(result.lost), "", AtMost(0)));
}

}  // namespace

std::vector<Figure> MeasureNetLoad(const BenchOptions& options) {
  std::vector<Figure> figures;
  if (!NatsServer::Installed() || MakeNatsChannel() == nullptr) {
    Report("nats 200 senders", {{}, 0, 0, "needs nats-server and libnats"},
           &figures);
    return figures;
  }
  {
    NatsServer server;
    Result result = server.Start()
                        ? Run({server.url()}, options.seconds)
                        : Result{{}, 0, 0, "nats-server did not start"};
    Report("nats 200 senders", result, &figures);
  }
  // The route ports are chosen before any node starts, because each node's --routes must name the
  // other two.
  int routes[3] = {NatsServer::FreePort(), NatsServer::FreePort(),
                   NatsServer::FreePort()};
  std::vector<std::unique_ptr<NatsServer>> cluster;
  std::vector<std::string> urls;
  bool started = true;
  for (int i = 0; i < 3; ++i) {
    std::string others;
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      if (!others.empty()) others += ",";
      others += "nats://127.0.0.1:" + std::to_string(routes[j]);
    }
    cluster.push_back(std::make_unique<NatsServer>(std::vector<std::string>{
        "--cluster_name", "paxmere-bench", "--cluster",
        "nats://127.0.0.1:" + std::to_string(routes[i]), "--routes", others}));
    // Start() stands first in the condition so that a node is started even after an earlier one
    // failed.
    started = cluster.back()->Start() && started;
    urls.push_back(cluster.back()->url());
  }
  Result result = started ? Run(urls, options.seconds)
                          : Result{{}, 0, 0, "the cluster did not start"};
  Report("nats cluster of 3", result, &figures);
  return figures;
}

}  // namespace paxmere
