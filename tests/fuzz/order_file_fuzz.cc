// Fuzz target: the course's order loader on an arbitrary file, then the
// groups and the judging of the signs it accepts, so that every order it
// takes can be drilled: each sign once, and each with a pattern to play.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/course/course_order.h"
#include "app/course/course_round.h"
#include "app/course/course_signs.h"
#include "app/settings/sim_machine_testutil.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void LoadAndJudge(const uint8_t* data, size_t size) {
  SimMachine machine;
  machine.files().Put("FUZZ.ORD",
                      std::string(reinterpret_cast<const char*>(data), size));
  CourseOrder order;
  if (LoadOrder("FUZZ", &order)) {
    FuzzCheck(order.codes.empty(), "a refused order is left as it was");
    return;
  }
  FuzzCheck(order.size() >= 2, "an order has two signs or more");
  FuzzCheck(order.names.size() == order.codes.size(), "a name for each sign");
  std::string codes(order.codes.begin(), order.codes.end());
  for (size_t i = 0; i < codes.size(); ++i) {
    FuzzCheck(SignOfCode(codes[i]) != nullptr, "each sign can be played");
    FuzzCheck(codes.find(codes[i], i + 1) == std::string::npos,
              "each sign once");
  }
  CourseRound round;
  std::string reversed(codes.rbegin(), codes.rend());
  round.Judge(ShortString(codes), ShortString(reversed));
  FuzzCheck(round.Score() >= 0 && round.Score() <= 100, "a score in percent");
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::LoadAndJudge(data, size);
  return 0;
}
