#include "keyer/keying_trace.h"

#include <gtest/gtest.h>

#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"

namespace paxmere {
namespace {

std::vector<TraceRecord> TakeAll() {
  std::vector<TraceRecord> all;
  TraceRecord records[kTraceSlots];
  int taken;
  while ((taken = TakeKeyingTrace(records, kTraceSlots)) > 0) {
    all.insert(all.end(), records, records + taken);
  }
  return all;
}

// An A squeezed at 100 a minute (dot 17, dash 51, space 17): the trace
// steps where the tone switched, then the letter's end and the word gap.
TEST(KeyingTraceTest, FollowsTheToneAndTheKeyersBoundaries) {
  KeyerRig rig;
  ClearKeyingTrace();
  rig.HoldDot(1, 1);
  rig.HoldDash(5, 5);  // remembered during the dot
  rig.Run(300);

  std::vector<TraceRecord> trace = TakeAll();
  ASSERT_EQ(trace.size(), 6u);
  const TraceStep steps[] = {TraceStep::MarkStart, TraceStep::DotEnd,
                             TraceStep::MarkStart, TraceStep::DashEnd,
                             TraceStep::LetterEnd, TraceStep::WordGap};
  const uint32_t after[] = {0, 17, 34, 85, 85 + 34, 85 + 34 + 51};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(trace[i].step, steps[i]) << i;
    EXPECT_EQ(trace[i].tick - trace[0].tick, after[i]) << i;
  }
  // The marks are the tone's, tick for tick.
  const auto& tones = rig.sim.tones();
  ASSERT_EQ(tones.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tones[i].tick - tones[0].tick, trace[i].tick - trace[0].tick);
  }
  EXPECT_EQ(TraceDropped(), 0u);
}

// A straight key's mark is timed by the hand: the trace has it from the
// tone's start to its end, of the kind the decoder gave it afterwards.
TEST(KeyingTraceTest, HandTimedMarksAreTheTonesToo) {
  KeyerRig rig;
  SetKeyerMode(KeyerMode::StraightKey);
  ClearKeyingTrace();
  rig.HoldDot(3, 62);  // 60 ticks: a dash at 100 a minute
  std::vector<KeyerRig::Posted> posted = rig.Run(400);
  SetKeyerMode(KeyerMode::Standard);

  std::vector<TraceRecord> trace = TakeAll();
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0].step, TraceStep::MarkStart);
  EXPECT_EQ(trace[1].step, TraceStep::DashEnd);
  EXPECT_EQ(trace[2].step, TraceStep::LetterEnd);
  const auto& tones = rig.sim.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(trace[1].tick - trace[0].tick, tones[1].tick - tones[0].tick);
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].event, Dash);
}

TEST(KeyingTraceTest, FullRingDropsAndCountsUntilCleared) {
  KeyerRig rig;
  ClearKeyingTrace();
  {
    TickExclusion exclusion;
    for (int i = 0; i < kTraceSlots + 3; ++i) {
      TraceKeying(i % 2 == 0 ? TraceStep::LetterEnd : TraceStep::WordGap);
    }
  }
  EXPECT_EQ(TraceDropped(), 3u);
  TraceRecord some[10];
  ASSERT_EQ(TakeKeyingTrace(some, 10), 10);
  EXPECT_EQ(some[0].step, TraceStep::LetterEnd);
  EXPECT_EQ(some[1].step, TraceStep::WordGap);
  EXPECT_EQ(TakeAll().size(), size_t{kTraceSlots - 10});

  {
    TickExclusion exclusion;
    TraceKeying(TraceStep::WordGap);
  }
  ClearKeyingTrace();
  EXPECT_EQ(TraceDropped(), 0u);
  EXPECT_TRUE(TakeAll().empty());
}

}  // namespace
}  // namespace paxmere
