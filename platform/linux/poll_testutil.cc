/*
 * Polls a condition against a monotonic deadline, looking before it checks the time, so one that
 * already holds succeeds even with limitMs 0.
 */
#include "platform/linux/poll_testutil.h"

#include <cstdint>

#include "platform/linux/realtime.h"

namespace paxmere {

bool PollUntil(const std::function<bool()>& ready, int limitMs, int stepMs) {
  constexpr int64_t kMs = 1000000;
  int64_t deadline = MonotonicNs() + limitMs * kMs;
  while (!ready()) {
    if (MonotonicNs() > deadline) return false;
    SleepUntilNs(MonotonicNs() + stepMs * kMs);
  }
  return true;
}

}  // namespace paxmere
