// How the course draws the signs of its groups: each sign of the lesson
// has a weight, and a sign is drawn with the chance of its weight among
// them all. The newest sign of the lesson, and every sign the user has
// missed in the course's groups since the trainer started, weigh
// kFavour times as much as the others (both, kFavour squared). The round
// draws every group here with the trainer's random numbers.

#ifndef PAXMERE_APP_COURSE_COURSE_GROUPS_H_
#define PAXMERE_APP_COURSE_COURSE_GROUPS_H_

#include <vector>

#include "app/records/character_tally.h"
#include "base/short_string.h"

namespace paxmere {

inline constexpr int kFavour = 2;

// The weights of signs (the lesson's codes, the newest last) after the
// misses of tally.
std::vector<int> SignWeights(const std::vector<char>& signs,
                             const CharacterTally& tally);

// length signs drawn one by one, each with the chance of its weight.
ShortString DrawGroup(const std::vector<char>& signs,
                      const std::vector<int>& weights, int length);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_GROUPS_H_
