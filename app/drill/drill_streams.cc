/*
 * Derives separate random streams from one run seed, so that draws from one leave the others where
 * they were.
 */
#include "app/drill/drill_streams.h"

#include <random>

namespace paxmere {

namespace {

// These values go into the derived seeds; changing one changes what a known seed replays.
enum Purpose : uint32_t { kStations = 1, kBand = 2 };

}  // namespace

uint32_t StreamSeed(uint32_t seed, uint32_t purpose, uint32_t index) {
  // seed_seq's mixing is the standard's, not the library's.
  std::seed_seq sequence{seed, purpose, index};
  uint32_t out = 0;
  sequence.generate(&out, &out + 1);
  return out;
}

void DrillStreams::Start(std::optional<uint32_t> seed) {
  seed_ = seed;
  if (seed_) stations_.SeedWith(StreamSeed(*seed_, kStations, 0));
}

RandomNumbers* DrillStreams::Stations() { return seed_ ? &stations_ : nullptr; }

RandomNumbers* DrillStreams::BandOfCall(uint32_t call) {
  if (!seed_) return nullptr;
  // Restarts the one band_ object, so a pointer from an earlier call now draws this call's
  // numbers.
  band_.SeedWith(StreamSeed(*seed_, kBand, call));
  return &band_;
}

}  // namespace paxmere
