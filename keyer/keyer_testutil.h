// A test bench for everything that rides on the keyer: a simulated machine
// with the keyer installed at 100 characters a minute (dot 17 ticks, dash
// 51, space 17), a paddle scripted tick by tick, and a log of the events
// with the tick that posted them. Used by the keyer and Morse tests.

#ifndef PAXMERE_KEYER_KEYER_TESTUTIL_H_
#define PAXMERE_KEYER_KEYER_TESTUTIL_H_

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class KeyerBench {
 public:
  struct Posted {
    uint64_t tick;
    int event;
    bool operator==(const Posted&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Posted& p) {
      return out << "event " << p.event << " at " << p.tick;
    }
  };

  KeyerBench() {
    SetHost(&sim);
    SetKeyerDefaults();
    InstallKeyer();
    ApplyKeyerSettings(100, 800, 3000, 1000);
    SetCountdownTicks(0);
    sim.ClearRecords();
    sim.SetOperator([this](uint64_t tick) {
      bool dot = false, dash = false;
      for (const Press& p : presses_) {
        if (tick < p.from || tick > p.to) continue;
        dot = dot || p.dot;
        dash = dash || p.dash;
      }
      sim.SetContacts(dot, dash);
      if (onTick_) onTick_(tick);
    });
  }
  ~KeyerBench() { SetHost(nullptr); }

  // Closes the dot or the dash contact (or both) during ticks from..to.
  void HoldDot(uint64_t from, uint64_t to) {
    presses_.push_back({from, to, true, false});
  }
  void HoldDash(uint64_t from, uint64_t to) {
    presses_.push_back({from, to, false, true});
  }
  void HoldBoth(uint64_t from, uint64_t to) {
    presses_.push_back({from, to, true, true});
  }

  // Something more to do at the start of every tick (after the contacts).
  void OnTick(std::function<void(uint64_t)> fn) { onTick_ = std::move(fn); }

  // Lets ticks pass one by one and takes every event as it is posted.
  std::vector<Posted> Run(uint64_t ticks) {
    std::vector<Posted> log;
    for (uint64_t i = 0; i < ticks; ++i) {
      sim.Advance(1);
      while (PendingEvents() > 0) log.push_back({sim.Now(), NextEvent()});
    }
    return log;
  }

  SimPlatform sim;

 private:
  struct Press {
    uint64_t from, to;
    bool dot, dash;
  };
  std::vector<Press> presses_;
  std::function<void(uint64_t)> onTick_;
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_TESTUTIL_H_
