#include "tester/keycheck.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_testutil.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
#include "runtime/runtime_testutil.h"

namespace paxmere {
namespace {

class KeycheckTest : public ::testing::Test {
 protected:
  KeycheckTest() { ResetRuntimeModules(); }

  // Runs keycheck with script deciding, tick by tick, what the operator
  // does; the run ends when the script presses a key.
  int Run(std::function<void(uint64_t)> script) {
    sim_.SetOperator(std::move(script));
    return sim_.Run(KeycheckMain);
  }

  SimPlatform sim_;
  ScopedHost host_{&sim_};
};

TEST_F(KeycheckTest, NothingAttachedShowsBothContactsClosed) {
  sim_.SetPaddleAbsent(true);
  EXPECT_EQ(Run([&](uint64_t tick) {
              if (tick == 5) sim_.PressKey();
            }),
            0);
  EXPECT_EQ(RowText(20, 1, 8), "Dot Dash");
  EXPECT_EQ(RowText(24, 1, 19), "Hit any key to exit");
  // The contacts are supplied from RTS, with DTR off.
  ASSERT_FALSE(sim_.controlWrites().empty());
  EXPECT_EQ(sim_.controlWrites().front().portBase, 0x300);
  EXPECT_EQ(sim_.controlWrites().front().value, 0x02);
}

TEST_F(KeycheckTest, TheDisplayFollowsTheContacts) {
  // Each row: the contacts from that tick on, and what row 20 shows a
  // tick later.
  struct Step {
    uint64_t tick;
    bool dot, dash;
    const char* shows;
  };
  const Step steps[] = {
      {1, false, false, "        "},  {10, true, false, "Dot     "},
      {20, false, false, "        "}, {30, false, true, "    Dash"},
      {40, true, true, "Dot Dash"},   {50, true, false, "Dot     "},
      {60, false, false, "        "},
  };
  std::vector<std::string> seen;
  Run([&](uint64_t tick) {
    for (const Step& s : steps) {
      if (tick == s.tick + 2) seen.push_back(RowText(20, 1, 8));
      if (tick == s.tick) sim_.SetContacts(s.dot, s.dash);
    }
    if (tick == 70) sim_.PressKey();
  });
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], steps[i].shows) << "from tick " << steps[i].tick;
  }
  EXPECT_EQ(RowText(24, 1, 19), "Hit any key to exit");
}

TEST_F(KeycheckTest, AKeyEndsItAtOnceLeavingTheLastDisplay) {
  uint64_t pressed = 0;
  Run([&](uint64_t tick) {
    if (tick == 3) sim_.SetContacts(true, false);
    if (tick == 8) {
      sim_.PressKey();
      pressed = tick;
    }
  });
  EXPECT_LE(sim_.Now(), pressed + 1);
  EXPECT_EQ(RowText(20, 1, 8), "Dot     ");
  // The supply stays on at the end.
  EXPECT_EQ(sim_.ReadModemControl(0x300), 0x02);
}

TEST_F(KeycheckTest, BreakEndsItToo) {
  EXPECT_EQ(Run([&](uint64_t tick) {
              if (tick == 4) sim_.PressBreak();
            }),
            0);
  EXPECT_LE(sim_.Now(), 5u);
}

}  // namespace
}  // namespace paxmere
