// What a fuzz target does when an input breaks a rule it checks: say which
// and abort, so that libFuzzer keeps the input and the replay test fails.

#ifndef PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_
#define PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_

#include <cstdio>
#include <cstdlib>

namespace paxmere {

inline void FuzzCheck(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", rule);
  std::abort();
}

}  // namespace paxmere

#endif  // PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_
