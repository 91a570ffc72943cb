// Test helpers of the keyer layer. ResetKeyerModules puts the keyer's
// modules back as a program finds them; the helpers of the layers above
// build on it. KeyerRig is a test rig for everything that rides on the
// keyer: a simulated machine with the keyer installed at 100 characters a
// minute (dot 17 ticks, dash 51, space 17), a paddle scripted tick by
// tick, and a log of the events with the tick that posted them. Used by
// the keyer, Morse and drill tests. RecordedEvents keeps what a hand
// decoder posts.

#ifndef PAXMERE_KEYER_KEYER_TESTUTIL_H_
#define PAXMERE_KEYER_KEYER_TESTUTIL_H_

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "keyer/hand_decoder.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

// The keyer's wiring and port, its event queue and its clocks as at the
// start of a program. Needs a host.
void ResetKeyerModules();

class KeyerRig {
 public:
  struct Posted {
    uint64_t tick;
    int event;
    bool operator==(const Posted&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Posted& p) {
      return out << "event " << p.event << " at " << p.tick;
    }
  };

  KeyerRig();
  ~KeyerRig();
  KeyerRig(const KeyerRig&) = delete;
  KeyerRig& operator=(const KeyerRig&) = delete;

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
  // The same from a table of cases: contact '.' the dot line, '-' the
  // dash line, 'b' both.
  struct Press {
    char contact;
    uint64_t from, to;
  };
  void Hold(const Press& p) {
    presses_.push_back({p.from, p.to, p.contact != '-', p.contact != '.'});
  }

  // Something more to do at the start of every tick (after the contacts).
  void OnTick(std::function<void(uint64_t)> fn) { onTick_ = std::move(fn); }

  // Lets ticks pass one by one and takes every event as it is posted.
  std::vector<Posted> Run(uint64_t ticks);

  SimPlatform sim;

 private:
  struct Closed {
    uint64_t from, to;
    bool dot, dash;
  };

  // The paddle at the start of a tick.
  void Step(uint64_t tick);

  ScopedHost host_{&sim};
  std::vector<Closed> presses_;
  std::function<void(uint64_t)> onTick_;
};

// Keeps what a hand decoder posts, for the tests of the decoder.
class RecordedEvents : public KeyerEventSink {
 public:
  void Post(KeyerEvent event) override { events.push_back(event); }
  // The events in short: "." a dot, "-" a dash, "|" a letter end and " " a
  // word gap.
  std::string Text() const;

  std::vector<KeyerEvent> events;
};

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_TESTUTIL_H_
