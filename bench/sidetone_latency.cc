#include "bench/sidetone_latency.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "bench/stats.h"
#include "bench/tick_timing.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/linux/jack_recorder_testutil.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/realtime.h"
#include "platform/linux/sound_analysis_testutil.h"
#include "platform/linux/uart_loopback_testutil.h"

namespace paxmere {

namespace {

// Presses in a full run; --seconds shortens it in proportion.
constexpr int kPresses = 300;
constexpr int64_t kMs = 1000000;
constexpr int64_t kTimeoutNs = 1000 * kMs;
constexpr const char* kClient = "paxmere-bench";

// How often the keying line is read while a delay is measured.
constexpr int64_t kPollNs = 10000;

// Every core busy at normal priority while it lives: what a compiler or a
// browser does to the machine beside the trainer.
class CpuLoad {
 public:
  CpuLoad() {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      threads_.emplace_back([this] {
        // A thread starts with its creator's scheduling, which here is
        // real-time: a spinning real-time thread on every core would
        // starve the very threads being measured.
        sched_param normal{};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
        volatile uint64_t n = 0;
        while (!stop_.load(std::memory_order_relaxed)) n = n + 1;
      });
    }
  }
  ~CpuLoad() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }
  CpuLoad(const CpuLoad&) = delete;
  CpuLoad& operator=(const CpuLoad&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

struct Delays {
  std::vector<double> press, release;
};

// The first sample at or after from that is not silence (a lost one
// counts as not known), or -1 before limit.
int64_t FirstSound(const JackRecorder& recorder, int64_t from, int64_t limit) {
  for (int64_t i = std::max<int64_t>(from, 0); i < limit; ++i) {
    float s = recorder.sample(i);
    if (s != 0 && s == s) return i;
  }
  return -1;
}

// The first silent sample after a tone that sounds at from.
int64_t FirstSilence(const JackRecorder& recorder, int64_t from,
                     int64_t limit) {
  for (int64_t i = from; i < limit; ++i) {
    if (recorder.sample(i) == 0) return i;
  }
  return -1;
}

// Presses the dot contact at random phases of the tick.
Delays Press(UartLoopback& uart, const JackRecorder& recorder, int presses,
             std::string* whyNot) {
  std::mt19937 rng(3414);
  std::uniform_int_distribution<int64_t> phase(0, kTickMicroseconds * 1000);
  Delays delays;
  // A press takes a tenth of a second; a run that takes far longer says
  // so rather than hold the bench.
  int64_t start = MonotonicNs();
  int64_t giveUp = start + presses * 500 * kMs;
  for (int i = 0; i < presses; ++i) {
    if (MonotonicNs() > giveUp) {
      *whyNot = "only " + std::to_string(i) + " presses in " +
                std::to_string((MonotonicNs() - start) / 1000000000) + " s";
      return {};
    }
    SleepUntilNs(MonotonicNs() + 60 * kMs + phase(rng));
    int64_t pressed = MonotonicNs();
    uart.SetContacts(true, false);
    int64_t keyed = uart.WhenKeying(true, kTimeoutNs, kPollNs);
    uart.SetContacts(false, false);
    int64_t released =
        keyed < 0 ? -1 : uart.WhenKeying(false, kTimeoutNs, kPollNs);
    if (released < 0) {
      *whyNot = "the keying line did not follow the paddle";
      return {};
    }
    // The ramp and a few periods after the keying line fell.
    SleepUntilNs(MonotonicNs() + 20 * kMs);
    int64_t limit = recorder.frames();
    int64_t first = FirstSound(recorder, recorder.SampleAt(pressed), limit);
    int64_t silent = first < 0 ? -1 : FirstSilence(recorder, first, limit);
    if (silent < 0) {
      *whyNot = "the sidetone did not reach the JACK server";
      return {};
    }
    delays.press.push_back((recorder.SampleTimeNs(first) - pressed) / 1e6);
    delays.release.push_back((recorder.SampleTimeNs(silent) - released) / 1e6);
  }
  return delays;
}

std::vector<Figure> PressFigures(const std::string& load) {
  return {
      Figure{"paddle to sidetone at the server mean" + load, 0, "ms", AtMost(5),
             ""},
      Figure{"paddle to sidetone at the server p99" + load, 0, "ms", {}, ""},
      Figure{"paddle to sidetone at the server max" + load, 0, "ms", AtMost(10),
             ""},
      Figure{"keying line off to silence mean" + load, 0, "ms", {}, ""},
      Figure{"keying line off to silence max" + load, 0, "ms", {}, ""}};
}

std::vector<Figure> Summarise(const Delays& d, const std::string& load) {
  std::vector<Figure> figures = PressFigures(load);
  figures[0].value = Mean(d.press);
  figures[1].value = Percentile(d.press, 99);
  figures[2].value = Largest(d.press);
  figures[3].value = Mean(d.release);
  figures[4].value = Largest(d.release);
  return figures;
}

std::vector<Figure> AllPressFigures() {
  std::vector<Figure> figures = PressFigures("");
  for (Figure& f : PressFigures(", cores loaded")) figures.push_back(f);
  return figures;
}

std::vector<Figure> MeasurePresses(JackRecorder& recorder, int presses) {
  UartLoopback uart;
  std::string whyNot;
  if (!uart.Open(&whyNot)) return SkippedAll(AllPressFigures(), whyNot);
  LinuxConfig config;
  config.programName = "paxmere-bench";
  config.com1 = UartLoopback::kDevice;
  config.keyboardPaddle = false;
  config.soundApi = SoundApi::kJack;
  config.jackName = kClient;
  std::vector<Figure> figures;
  {
    LinuxPlatform platform(config);
    ScopedHost host(&platform);
    platform.Start();
    platform.OpenSound();
    if (!platform.sidetone().open()) {
      return SkippedAll(AllPressFigures(), "the sidetone found no JACK server");
    }
    if (!recorder.ConnectClient(kClient, 5000)) {
      return SkippedAll(AllPressFigures(), "no sidetone client on the server");
    }
    SetKeyerDefaults();
    if (!KeyerConnected()) {
      return SkippedAll(AllPressFigures(),
                        "the keyer does not see the paddle on the loopback");
    }
    InstallKeyer();
    ApplyKeyerSettings(120, 800, 3000, 1000);
    RequestRealtime(kSerialPriority);
    for (const char* load : {"", ", cores loaded"}) {
      Delays delays;
      {
        std::unique_ptr<CpuLoad> busy;
        if (*load != '\0') busy = std::make_unique<CpuLoad>();
        delays = Press(uart, recorder, presses, &whyNot);
      }
      if (delays.press.empty()) {
        std::cerr << "  sidetone presses" << load << ": " << whyNot << "\n";
        for (Figure& f : SkippedAll(PressFigures(load), whyNot)) {
          figures.push_back(f);
        }
        continue;
      }
      for (Figure& f : Summarise(delays, load)) figures.push_back(f);
    }
    RemoveKeyer();
  }
  return figures;
}

// The tick over a timed run while the server plays the sidetone, keyed
// on and off as in a fast QSO.
std::vector<Figure> MeasureTickBesideServer(const BenchOptions& options) {
  const std::string prefix = "beside JACK: ";
  Sidetone sidetone;
  sidetone.SetJackClientName(std::string(kClient) + "-tone");
  std::string whyNot;
  std::vector<Figure> figures;
  if (!sidetone.Open(SoundApi::kJack, &whyNot)) {
    figures = {Skipped("tick lateness", "us", {}, whyNot)};
  } else {
    std::atomic<bool> stop{false};
    std::thread keying([&] {
      while (!stop.load()) {
        sidetone.ToneOn(800);
        SleepUntilNs(MonotonicNs() + 50 * kMs);
        sidetone.ToneOff();
        SleepUntilNs(MonotonicNs() + 50 * kMs);
      }
    });
    figures = MeasureTickTiming(options);
    stop = true;
    keying.join();
  }
  for (Figure& f : figures) f.name = prefix + f.name;
  return figures;
}

}  // namespace

std::vector<Figure> MeasureSidetoneLatency(const BenchOptions& options) {
  // Two runs of presses, each well within two minutes.
  JackRecorder recorder(240);
  std::string whyNot;
  std::vector<Figure> figures;
  if (!recorder.Open(&whyNot)) {
    figures = SkippedAll(AllPressFigures(), whyNot);
  } else {
    int presses = static_cast<int>(
        std::clamp(kPresses * options.seconds / 30, 10.0, 1.0 * kPresses));
    figures = MeasurePresses(recorder, presses);
    recorder.Close();
  }
  for (Figure& f : MeasureTickBesideServer(options)) figures.push_back(f);
  return figures;
}

}  // namespace paxmere
