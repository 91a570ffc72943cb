/*
 * Checks that UpperCase changes a to z and nothing else.
 */
#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace paxmere {
namespace {

TEST(AsciiCaseTest, UpperCaseMapsOnlyTheAsciiLetters) {
  // The signs @ [ ` { sit just outside the two letter ranges.
  const std::string in = "azAZ09@[`{\x82\x81";
  const std::string out = "AZAZ09@[`{\x82\x81";
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(UpperCase(in[i]), out[i]) << i;
  }
}

}  // namespace
}  // namespace paxmere
