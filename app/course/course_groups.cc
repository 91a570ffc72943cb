/*
 * Weighs the signs of a lesson and draws groups by those weights; weights must run parallel to
 * signs, since DrawGroup uses one index for both.
 */
#include "app/course/course_groups.h"

#include <numeric>

#include "runtime/dos_services.h"

namespace paxmere {

std::vector<int> SignWeights(const std::vector<char>& signs,
                             const CharacterTally& tally,
                             std::string_view slow) {
  std::vector<int> weights;
  for (size_t i = 0; i < signs.size(); ++i) {
    int weight = 1;
    if (i + 1 == signs.size()) weight *= kFavour;
    if (tally[signs[i]].wrong > 0) weight *= kFavour;
    if (slow.find(signs[i]) != std::string_view::npos) weight *= kFavour;
    weights.push_back(weight);
  }
  return weights;
}

ShortString DrawGroup(const std::vector<char>& signs,
                      const std::vector<int>& weights, int length) {
  int total = std::accumulate(weights.begin(), weights.end(), 0);
  ShortString group;
  // An empty lesson has a total of 0 and gives an empty group.
  for (int n = 0; n < length && total > 0; ++n) {
    // With weights 1, 2, 4 a draw of 3 drops to 2, then 0, and stops at index 2.
    int draw = RandomBelow(total);
    size_t i = 0;
    while (draw >= weights[i]) draw -= weights[i++];
    group += signs[i];
  }
  return group;
}

}  // namespace paxmere
