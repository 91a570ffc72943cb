// A simulated machine whose random numbers are the test's: each draw takes
// the next scripted value (kept below n), and records the n it was asked
// for. For the tests of what the drill draws (stations, interference).

#ifndef PAXMERE_APP_SHARED_SCRIPTED_RANDOM_TESTUTIL_H_
#define PAXMERE_APP_SHARED_SCRIPTED_RANDOM_TESTUTIL_H_

#include <deque>

#include "platform/sim/sim_platform.h"

namespace paxmere {

class ScriptedRandom : public SimPlatform {
 public:
  int RandomBelow(int n) override {
    asked.push_back(n);
    if (values.empty()) return 0;
    int r = values.front();
    values.pop_front();
    return n <= 0 ? 0 : r % n;
  }
  std::deque<int> values;
  std::deque<int> asked;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_SHARED_SCRIPTED_RANDOM_TESTUTIL_H_
