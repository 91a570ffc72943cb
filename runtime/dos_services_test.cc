/*
 * Checks random draws and program exit against a simulated platform, created afresh and installed
 * as the host in each test.
 */
#include "runtime/dos_services.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

TEST(DosServicesTest, RandomBelowStaysInRange) {
  SimPlatform sim;
  ScopedHost host(&sim);
  SeedRandom();
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-4), 0);
  EXPECT_EQ(RandomBelow(1), 0);
  bool seen[7] = {};
  // With 500 even draws the chance of missing one of the seven values is below 1e-32, so a gap in
  // seen means a fault.
  for (int i = 0; i < 500; ++i) {
    int r = RandomBelow(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen[r] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(DosServicesTest, CommandArgsAndEndProgram) {
  SimPlatform sim;
  ScopedHost host(&sim);
  sim.SetArgs({"TRAIN", "2"});
  EXPECT_EQ(CommandArg(1), "TRAIN");
  EXPECT_EQ(CommandArg(2), "2");
  EXPECT_EQ(CommandArg(3), "");

  std::string order;
  int code = sim.Run([&] {
    AddExitProcedure([&] { order += "first "; });
    AddExitProcedure([&] { order += "second "; });
    // Exit procedures run last added first.
    EndProgram(4);
  });
  EXPECT_EQ(code, 4);
  EXPECT_EQ(order, "second first ");
}

}  // namespace
}  // namespace paxmere
