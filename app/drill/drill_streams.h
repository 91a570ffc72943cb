// The random streams of a seeded Skill Drill run: with a seed (given, or
// drawn for the history or the detailed log), the stations of the run,
// their order, speeds, pitches and fists, and the band's draws for each
// call come from streams of their own, each seeded from the run's seed,
// so that nothing the user keys (a call answered at once or after three
// tries, a Q code) moves them; the platform's generator, seeded with the
// same seed, keeps the rest (the straight keys' variations). Without a
// seed there are no streams and the platform's generator draws
// everything, as it always has. The drill holds one and draws within a
// RandomStreamScope of the stream that serves.

#ifndef PAXMERE_APP_DRILL_DRILL_STREAMS_H_
#define PAXMERE_APP_DRILL_DRILL_STREAMS_H_

#include <cstdint>
#include <optional>

#include "platform/random_numbers.h"

namespace paxmere {

class DrillStreams {
 public:
  // A run starts: streams from seed, or none.
  void Start(std::optional<uint32_t> seed);
  // The stations' stream; null without a seed.
  RandomNumbers* Stations();
  // The band's stream for the run's call numbered call (from 0), seeded
  // afresh for each call so that the tries taken at one do not move the
  // draws of the next; null without a seed.
  RandomNumbers* BandOfCall(uint32_t call);

 private:
  std::optional<uint32_t> seed_;
  RandomNumbers stations_{[] { return 1u; }};
  RandomNumbers band_{[] { return 1u; }};
};

// The seed of the stream for purpose (and index) from a run's seed: the
// same on every platform.
uint32_t StreamSeed(uint32_t seed, uint32_t purpose, uint32_t index);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_DRILL_STREAMS_H_
