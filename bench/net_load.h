// The load of "On the air" on NATS, on loopback only and bounded in time:
// 200 simulated senders in 20 channels, each publishing a message of a
// wire message's size every 50 ms through the trainer's own channel
// (nats_channel.h), and one listener a channel; the end-to-end latency
// from the publish to the listener's take (p50, p99, the largest) and the
// messages lost. Once on one server, once on a cluster of three started
// on 127.0.0.1 ports, with each channel's senders and its listener on
// different nodes, to show that a channel spans servers.

#ifndef PAXMERE_BENCH_NET_LOAD_H_
#define PAXMERE_BENCH_NET_LOAD_H_

#include <vector>

#include "bench/bench_options.h"
#include "bench/figure.h"

namespace paxmere {

std::vector<Figure> MeasureNetLoad(const BenchOptions& options);

}  // namespace paxmere

#endif  // PAXMERE_BENCH_NET_LOAD_H_
