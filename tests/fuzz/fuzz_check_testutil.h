// What a fuzz target does when an input breaks a rule it checks: say which
// and abort, so that libFuzzer keeps the input and the replay test fails.

#ifndef PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_
#define PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace paxmere {

// found, where given, tells what broke the rule.
inline void FuzzCheck(bool holds, const char* rule,
                      std::string_view found = "") {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s%s%.*s\n", rule,
               found.empty() ? "" : ": ", static_cast<int>(found.size()),
               found.data());
  std::abort();
}

}  // namespace paxmere

#endif  // PAXMERE_TESTS_FUZZ_FUZZ_CHECK_TESTUTIL_H_
