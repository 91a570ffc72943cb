// Waiting in real time for what a test watches from outside (a device, a
// JACK client, a program it started) to come about, for the tests and the
// benchmarks on the real machine.

#ifndef PAXMERE_PLATFORM_LINUX_POLL_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_POLL_TESTUTIL_H_

#include <functional>

namespace paxmere {

// Looks at ready every stepMs until it holds, at most limitMs; false if it
// never did.
bool PollUntil(const std::function<bool()>& ready, int limitMs,
               int stepMs = 10);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_POLL_TESTUTIL_H_
