/*
 * Starts the generator from a fixed seed and cuts its 32-bit draws down to a range by remainder.
 */
#include "platform/random_numbers.h"

#include <utility>

namespace paxmere {

RandomNumbers::RandomNumbers(std::function<uint32_t()> freshSeed)
    : freshSeed_(std::move(freshSeed)) {
  rng_.seed(1);
}

int RandomNumbers::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(rng_() % static_cast<uint32_t>(n));
}

}  // namespace paxmere
