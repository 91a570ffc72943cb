#include "app/course/course_groups.h"

#include <gtest/gtest.h>

#include <map>

#include "app/settings/sim_machine_testutil.h"
#include "runtime/dos_services.h"

namespace paxmere {
namespace {

TEST(SignWeightsTest, TheNewestAndTheMissedWeighMore) {
  CharacterTally tally;
  tally['M'] = {4, 1};
  tally['K'] = {9, 0};  // played, never missed
  EXPECT_EQ(SignWeights({'K', 'M', 'R'}, tally),
            (std::vector<int>{1, kFavour, kFavour}));
  tally['R'] = {1, 1};
  EXPECT_EQ(SignWeights({'K', 'M', 'R'}, tally),
            (std::vector<int>{1, kFavour, kFavour * kFavour}));
  EXPECT_EQ(SignWeights({'K', 'M', 'R'}, tally, "KR"),
            (std::vector<int>{kFavour, kFavour, kFavour * kFavour * kFavour}))
      << "slow to be recognised";
}

// Over many seeded groups each sign comes as often as its weight says:
// the missed M and the newest R twice as often as K, the newest missed
// one four times.
TEST(DrawGroupTest, SignsComeAsOftenAsTheirWeights) {
  SimMachine machine;
  SeedRandom(2026);
  const std::vector<char> signs = {'K', 'M', 'U', 'R'};
  CharacterTally tally;
  tally['M'] = {3, 1};
  tally['R'] = {2, 2};
  std::vector<int> weights = SignWeights(signs, tally);
  ASSERT_EQ(weights, (std::vector<int>{1, 2, 1, 4}));
  std::map<char, int> seen;
  constexpr int kGroups = 20000;
  for (int g = 0; g < kGroups; ++g) {
    ShortString group = DrawGroup(signs, weights, 5);
    ASSERT_EQ(group.size(), 5);
    for (int i = 0; i < group.size(); ++i) ++seen[group[i]];
  }
  double unit = kGroups * 5 / 8.0;  // the weights add up to 8
  EXPECT_NEAR(seen['K'] / unit, 1.0, 0.05);
  EXPECT_NEAR(seen['U'] / unit, 1.0, 0.05);
  EXPECT_NEAR(seen['M'] / unit, 2.0, 0.05);
  EXPECT_NEAR(seen['R'] / unit, 4.0, 0.05);
}

}  // namespace
}  // namespace paxmere
