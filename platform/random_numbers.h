// The program's random numbers: one generator, drawn from and seeded the
// same way on every platform, so that a seed replays the same numbers
// wherever it is given. Each platform holds one and hands it out
// (Platform::Random); only where a fresh seed comes from is its own (the
// time of day for real, the simulation's seed in simulation).

#ifndef PAXMERE_PLATFORM_RANDOM_NUMBERS_H_
#define PAXMERE_PLATFORM_RANDOM_NUMBERS_H_

#include <cstdint>
#include <functional>
#include <random>

namespace paxmere {

class RandomNumbers {
 public:
  // Draws as if seeded with 1 until seeded; freshSeed gives Seed its seed.
  explicit RandomNumbers(std::function<uint32_t()> freshSeed);
  virtual ~RandomNumbers() = default;

  // Uniform in 0 <= r < n; 0 when n <= 0. Virtual for the tests that
  // script what the program draws.
  virtual int Below(int n);
  // Seeds the generator with the platform's fresh seed.
  void Seed() { SeedWith(freshSeed_()); }
  void SeedWith(uint32_t seed) { rng_.seed(seed); }

 private:
  std::function<uint32_t()> freshSeed_;
  std::mt19937 rng_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_RANDOM_NUMBERS_H_
