// The TRAIN.CFG of a trainer that goes on the air: for the tests that put
// real trainers on one channel of a real nats-server.

#ifndef PAXMERE_TESTS_HARNESS_ON_AIR_CONFIGURATION_TESTUTIL_H_
#define PAXMERE_TESTS_HARNESS_ON_AIR_CONFIGURATION_TESTUTIL_H_

#include <string>

namespace paxmere {

// The values of a configuration at their defaults, the extended trainer
// on, then the lines of "On the air": server's URL and call as the call
// sign.
std::string OnTheAirConfiguration(const std::string& server,
                                  const std::string& call);

}  // namespace paxmere

#endif  // PAXMERE_TESTS_HARNESS_ON_AIR_CONFIGURATION_TESTUTIL_H_
