// A simulated machine whose random numbers are the test's: each draw takes
// the next scripted value (kept below n), and records the n it was asked
// for. For the tests of what is drawn from the platform's random numbers:
// the drill's stations, the band's interference.

#ifndef PAXMERE_PLATFORM_SIM_SCRIPTED_RANDOM_TESTUTIL_H_
#define PAXMERE_PLATFORM_SIM_SCRIPTED_RANDOM_TESTUTIL_H_

#include <deque>

#include "platform/random_numbers.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class ScriptedRandom : public SimPlatform {
 public:
  RandomNumbers& Random() override { return draws_; }

  std::deque<int> values;
  std::deque<int> asked;

 private:
  struct Draws : RandomNumbers {
    explicit Draws(ScriptedRandom* machine)
        : RandomNumbers([] { return 1u; }), machine(machine) {}
    int Below(int n) override {
      machine->asked.push_back(n);
      if (machine->values.empty()) return 0;
      int r = machine->values.front();
      machine->values.pop_front();
      return n <= 0 ? 0 : r % n;
    }
    ScriptedRandom* machine;
  };
  Draws draws_{this};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SIM_SCRIPTED_RANDOM_TESTUTIL_H_
