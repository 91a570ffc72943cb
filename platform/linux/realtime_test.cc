#include "platform/linux/realtime.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace paxmere {
namespace {

TEST(RealtimeTest, TheTickGoesAboveTheSoundServer) {
  struct Case {
    int callback;
    int tick;
  } const cases[] = {
      {-1, kTickPriority},  // no sound
      {0, kTickPriority},   // a callback at normal priority (ALSA)
      {5, kTickPriority},   // JACK's clients under a server at 10
      {65, 71},             // a server at 70
      {95, sched_get_priority_max(SCHED_FIFO)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TickPriorityAbove(c.callback), c.tick) << c.callback;
  }
}

}  // namespace
}  // namespace paxmere
