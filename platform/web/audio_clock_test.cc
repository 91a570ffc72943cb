#include "platform/web/audio_clock.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

TEST(AudioClockTest, TicksFallOnTheirSamplesWithoutDrift) {
  // Rates whose tick is no whole number of samples (163.872 at 48 kHz):
  // each tick's sample is its own product, so an hour of ticks ends on
  // the hour's sample, never a rounding error a tick behind.
  struct Case {
    int rate;
    uint64_t ticks;
    int64_t frame;
  } cases[] = {{48000, 1, 163},
               {48000, 1000, 163872},
               {44100, 3, 451},
               {44100, 1054481, 158759917},  // 3599.99 s
               {96000, 7, 2294}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    AudioClock clock;
    clock.Start(c.rate, 5000, 0);
    EXPECT_EQ(clock.NextTickFrame(), 5000);
    for (uint64_t i = 0; i < c.ticks; ++i) clock.TickRan();
    EXPECT_EQ(clock.NextTickFrame(), 5000 + c.frame);
  }
}

TEST(AudioClockTest, AChangeIsNeverStampedBeforeTheSoundKnownSoFar) {
  // The platform renders up to KnownFrame before it sleeps; every change
  // the next tick (or the foreground after it) makes must come at or
  // after that sample, or it would sound late.
  AudioClock clock;
  clock.Start(44100, 1000, 900);
  EXPECT_EQ(clock.ChangeFrame(), 1900);  // before the first tick
  for (int i = 0; i < 500; ++i) {
    int64_t known = clock.KnownFrame();
    clock.TickRan();
    EXPECT_EQ(clock.ChangeFrame(), known) << "tick " << i;
  }
}

TEST(AudioClockTest, OnlyATickBacklogBeyondTheBoundIsDropped) {
  struct Case {
    int64_t late;  // samples since the next tick fell due
    uint64_t dropped;
  } cases[] = {{-100, 0},
               {0, 0},
               {163 * 10, 0},
               {163872 * 10, 10000 - 293},  // ten seconds hidden
               {163872 + 1, 1000 - 293}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late);
    AudioClock clock;
    clock.Start(48000, 0, 0);
    EXPECT_EQ(clock.DropBehind(c.late, 293), c.dropped);
    if (c.dropped > 0) {
      // What is left is the bound's worth of ticks, run as usual.
      int64_t left = c.late - clock.NextTickFrame();
      EXPECT_GE(left, 293 * 163);
      EXPECT_LT(left, 294 * 164);
    }
  }
}

}  // namespace
}  // namespace paxmere
