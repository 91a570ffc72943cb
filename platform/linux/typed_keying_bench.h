// A test bench for the typed-letter operator: the real keyer on the
// simulated machine at 100 characters a minute (dot 17 ticks, dash 51,
// space 17), stepped tick by tick with the operator in front of it, and
// the keyer's events written down as text. Used by the typed-keying and
// keyboard tests.

#ifndef PAXMERE_PLATFORM_LINUX_TYPED_KEYING_BENCH_H_
#define PAXMERE_PLATFORM_LINUX_TYPED_KEYING_BENCH_H_

#include <cstdint>
#include <string>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/linux/typed_keying.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class TypedKeyingBench {
 public:
  TypedKeyingBench() {
    SetHost(&sim);
    SetKeyerDefaults();
    InstallKeyer();
    ApplyKeyerSettings(100, 800, 3000, 1000);
    sim.ClearRecords();
    sim.SetOperator([this](uint64_t tick) {
      Contacts held = typed.Tick(
          {static_cast<KeyerPhase>(CurrentKeyerState()), KeyerInverted()});
      bool paddle_dot = tick >= paddle_from_ && tick <= paddle_to_;
      sim.SetContacts(held.dot || paddle_dot, held.dash);
    });
  }
  ~TypedKeyingBench() { SetHost(nullptr); }

  // Types each character of text (UTF-8 decoded by the caller: one char32_t
  // each) through PatternForTyped.
  void Type(std::u32string_view text) {
    for (char32_t c : text) {
      const char* pattern = PatternForTyped(c);
      if (pattern != nullptr) typed.Type(pattern);
    }
  }

  // Also holds the dot contact by hand during ticks from..to.
  void HoldDot(uint64_t from, uint64_t to) {
    paddle_from_ = from;
    paddle_to_ = to;
  }

  // Runs ticks and returns the events posted: "." a Dot, "-" a Dash, "/" a
  // LetterEnd and " " a WordGap.
  std::string Run(uint64_t ticks) {
    std::string keyed;
    for (uint64_t i = 0; i < ticks; ++i) {
      sim.Advance(1);
      while (PendingEvents() > 0) keyed += ".-/ "[NextEvent() - 1];
    }
    return keyed;
  }

  SimPlatform sim;
  TypedKeying typed;

 private:
  uint64_t paddle_from_ = 1;
  uint64_t paddle_to_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TYPED_KEYING_BENCH_H_
