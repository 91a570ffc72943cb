#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/paxmere.h"
#include "app/settings/sim_machine_testutil.h"
#include "keyer/event_queue.h"
#include "keyer/keyer_port.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

// The keyed letters a run takes, posted straight into the keyer's queue.
void PostLetter(const char* pattern) {
  TickExclusion exclusion;
  for (const char* p = pattern; *p != '\0'; ++p) {
    PostEvent(*p == '.' ? Dot : Dash);
  }
  PostEvent(LetterEnd);
}

// The screen row as text (characters only).
std::string Row(SimPlatform& sim, int row) {
  std::string text;
  const uint8_t* cells = sim.VideoMemory() + (row - 1) * kScreenColumns * 2;
  for (int col = 0; col < kScreenColumns; ++col) text += cells[col * 2];
  return text;
}

// A monochrome adapter has no colour scheme to switch to: item 5 offers
// black and white and choosing it changes nothing, so the colours are
// still off when the settings are saved.
TEST(MainMenuTest, MonochromeScreenKeepsBlackAndWhite) {
  SimMachine machine;
  SimPlatform& sim = machine.sim();
  sim.SetStartMode(7);
  sim.SetArgs({"TRAIN"});
  bool installed = false;
  bool offeredBlackAndWhite = false;
  sim.SetOperator([&](uint64_t) {
    if (!installed && sim.GetTimerHandler() == KeyerInterrupt) {
      installed = true;
      PostLetter(".");      // E leaves the title box
      PostLetter(".....");  // 5, while the menu offers black and white
    } else if (installed && !offeredBlackAndWhite &&
               Row(sim, 10).find("5 Black and white") != std::string::npos) {
      offeredBlackAndWhite = true;
      PostLetter("--...");  // 7
    }
  });
  int code = sim.Run([] { PaxmereMain(); });

  EXPECT_EQ(code, 0);
  EXPECT_EQ(sim.textMode(), 2);
  EXPECT_TRUE(offeredBlackAndWhite);
  std::string text = machine.files().Get("TRAIN.CFG");
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "0\r\n0\r\n");  // colours off
}

}  // namespace
}  // namespace paxmere
