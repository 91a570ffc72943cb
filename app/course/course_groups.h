// How the course draws the signs of its groups: each sign of the lesson
// has a weight, and a sign is drawn with the chance of its weight among
// them all. The newest sign of the lesson, every sign the user has missed
// in the course's rounds since the trainer started, and every sign slow
// to be recognised (its median reaction beyond the target), weigh kFavour
// times as much for each of these it is. The round draws every group
// here with the trainer's random numbers.

#ifndef PAXMERE_APP_COURSE_COURSE_GROUPS_H_
#define PAXMERE_APP_COURSE_COURSE_GROUPS_H_

#include <string_view>
#include <vector>

#include "app/records/character_tally.h"
#include "base/short_string.h"

namespace paxmere {

inline constexpr int kFavour = 2;

// The weights of signs (the lesson's codes, the newest last) after the
// misses of tally and the signs of slow.
std::vector<int> SignWeights(const std::vector<char>& signs,
                             const CharacterTally& tally,
                             std::string_view slow = {});

// length signs drawn one by one, each with the chance of its weight.
ShortString DrawGroup(const std::vector<char>& signs,
                      const std::vector<int>& weights, int length);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_GROUPS_H_
