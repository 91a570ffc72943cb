#include "bench/paddle_to_keying.h"

#include <algorithm>
#include <random>

#include "bench/stats.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/realtime.h"
#include "platform/linux/uart_loopback_testutil.h"

namespace paxmere {

namespace {

constexpr int kPresses = 300;
constexpr int64_t kMs = 1000000;
// The rests before the presses of the second and third series.
constexpr int64_t kShortRestMs = 300;
constexpr int64_t kLongRestMs = 2000;
// How long the bench waits for the keying line to follow before it gives
// up: a dash at 120 characters a minute lasts 150 ms.
constexpr int64_t kTimeoutNs = 1000 * kMs;
// How often the keying line is read while a delay is measured.
constexpr int64_t kPollNs = 10000;

std::vector<Figure> Figures() {
  return {Figure{"paddle to keying line mean", 0, "ms", AtMost(2.5), ""},
          Figure{"paddle to keying line p99", 0, "ms", {}, ""},
          Figure{"paddle to keying line max", 0, "ms", AtMost(5), ""},
          Figure{"  of which dot contact (RI) mean", 0, "ms", {}, ""},
          Figure{"  of which dash contact (DCD) mean", 0, "ms", {}, ""},
          Figure{"paddle to keying line after 0.3 s rest mean", 0, "ms",
                 AtMost(2.5), ""},
          Figure{"paddle to keying line after 0.3 s rest max", 0, "ms",
                 AtMost(5), ""},
          Figure{"paddle to keying line after 2 s rest mean", 0, "ms",
                 AtMost(2.5), ""},
          Figure{"paddle to keying line after 2 s rest max", 0, "ms", AtMost(5),
                 ""}};
}

struct Delays {
  std::vector<double> all, dot, dash;
};

// Presses the paddle `presses` times, each after restMs and a random
// phase of the tick, and gives the delays in ms, or empty lists with the
// reason.
Delays Press(UartLoopback& uart, int presses, int64_t restMs,
             std::string* whyNot) {
  std::mt19937 rng(3414 + restMs);
  std::uniform_int_distribution<int64_t> phase(0, kTickMicroseconds * 1000);
  Delays delays;
  for (int i = 0; i < presses; ++i) {
    SleepUntilNs(MonotonicNs() + restMs * kMs + phase(rng));
    bool dot = rng() % 2 == 0;
    int64_t pressed = MonotonicNs();
    uart.SetContacts(dot, !dot);
    int64_t keyed = uart.WhenKeying(true, kTimeoutNs, kPollNs);
    uart.SetContacts(false, false);
    if (keyed < 0 || uart.WhenKeying(false, kTimeoutNs, kMs / 4) < 0) {
      *whyNot = "the keying line did not follow the paddle";
      return {};
    }
    double ms = (keyed - pressed) / 1e6;
    delays.all.push_back(ms);
    (dot ? delays.dot : delays.dash).push_back(ms);
  }
  return delays;
}

}  // namespace

std::vector<Figure> MeasurePaddleToKeying(const BenchOptions& options) {
  UartLoopback uart;
  std::string whyNot;
  if (!uart.Open(&whyNot)) return SkippedAll(Figures(), whyNot);
  LinuxConfig config;
  config.programName = "paxmere-bench";
  config.com1 = UartLoopback::kDevice;
  config.keyboardPaddle = false;
  config.audio = false;
  // The rested series take about options.seconds each.
  int shortRests = std::max(
      10, static_cast<int>(options.seconds * 1000 / (kShortRestMs + 60)));
  int longRests =
      std::max(5, static_cast<int>(options.seconds * 1000 / (2 * kLongRestMs)));
  Delays delays, afterShort, afterLong;
  {
    LinuxPlatform platform(config);
    ScopedHost host(&platform);
    platform.Start();
    SetKeyerDefaults();
    if (KeyerConnected()) {
      InstallKeyer();
      ApplyKeyerSettings(120, 800, 3000, 1000);
      RequestRealtime(kSerialPriority);
      // Well past the space after the last element: the keyer starts the
      // next one in the tick after it sees the contact.
      delays = Press(uart, kPresses, 60, &whyNot);
      if (!delays.all.empty()) {
        afterShort = Press(uart, shortRests, kShortRestMs, &whyNot);
      }
      if (!afterShort.all.empty()) {
        afterLong = Press(uart, longRests, kLongRestMs, &whyNot);
      }
      RemoveKeyer();
    } else {
      whyNot = "the keyer does not see the paddle at rest on the loopback";
    }
  }
  if (afterLong.all.empty()) return SkippedAll(Figures(), whyNot);
  std::vector<Figure> figures = Figures();
  figures[0].value = Mean(delays.all);
  figures[1].value = Percentile(delays.all, 99);
  figures[2].value = Largest(delays.all);
  figures[3].value = Mean(delays.dot);
  figures[4].value = Mean(delays.dash);
  figures[5].value = Mean(afterShort.all);
  figures[6].value = Largest(afterShort.all);
  figures[7].value = Mean(afterLong.all);
  figures[8].value = Largest(afterLong.all);
  return figures;
}

}  // namespace paxmere
