/*
 * Checks the code between keyer and machine against a simulated platform: contact reading, the
 * keying line, the connection test, the wiring options, and installing and removing the timer
 * handler. Tests set line states or advance ticks on the simulator, then compare its recorded port
 * writes, divisors, chains and acknowledgements. Contact readers and SetKeyingLine need a
 * TickExclusion held, whereas the port setters, KeyerConnected, InstallKeyer and RemoveKeyer must
 * be called without one, which dictates where each exclusion is declared.
 */
#include "keyer/keyer_port.h"

#include <gtest/gtest.h>

#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"
#include "platform/paddle_lines.h"
#include "platform/sim/sim_platform.h"
#include "platform/timer_vector.h"

namespace paxmere {
namespace {

class KeyerPortTest : public testing::Test {
 protected:
  void SetUp() override { ResetKeyerModules(); }

  // Declared before host_, so it is built before its address is taken and destroyed after host_.
  // SetUp runs once both exist.
  SimPlatform sim;
  ScopedHost host_{&sim};
};

TEST_F(KeyerPortTest, RegistersOfTheChosenPort) {
  struct {
    uint16_t base, status, control;
  } const cases[] = {{kFirstPort, 0x3FE, 0x3FC}, {kSecondPort, 0x2FE, 0x2FC}};
  for (const auto& c : cases) {
    SetKeyerPort(c.base);
    EXPECT_EQ(KeyerPort(), c.base);
    TickExclusion exclusion;
    DotClosed();
    // The port is handled as a base to which the register offset is added: 0x300 + 0xFE gives
    // 0x3FE for status, and 0xFC gives 0x3FC for control.
    EXPECT_EQ(sim.lastStatusPort() + 0xFE, c.status);
    SetKeyingLine(true);
    EXPECT_EQ(sim.controlWrites().back().portBase + 0xFC, c.control);
  }
  SetKeyerDefaults();
  EXPECT_EQ(KeyerPort(), kFirstPort);
}

TEST_F(KeyerPortTest, ContactsFollowTheWiring) {
  struct {
    const char* name;
    bool absent, dotDown, dashDown, inverted;
    bool dotClosed, dashClosed;
  } const cases[] = {
      {"nothing attached (status 0x00)", true, false, false, false, true, true},
      {"at rest (status 0xC0)", false, false, false, false, false, false},
      {"RI low (status 0x80)", false, true, false, false, true, false},
      {"RI low, inverted", false, true, false, true, false, true},
      {"DCD low (status 0x40)", false, false, true, false, false, true},
      {"DCD low, inverted", false, false, true, true, true, false},
  };
  // Raises RTS, the paddle's supply, without which open contacts would not read as open.
  // SetKeyerDefaults writes no control register, so this one write serves all rows.
  sim.WriteModemControl(kFirstPort, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to normal wiring first, because ToggleInverted flips whatever the row before left.
    SetKeyerDefaults();
    if (c.inverted) ToggleInverted();
    sim.SetPaddleAbsent(c.absent);
    sim.SetContacts(c.dotDown, c.dashDown);
    TickExclusion exclusion;
    EXPECT_EQ(DotClosed(), c.dotClosed);
    EXPECT_EQ(DashClosed(), c.dashClosed);
  }
}

TEST_F(KeyerPortTest, KeyingLineTouchesOnlyDtr) {
  TickExclusion exclusion;
  sim.WriteModemControl(kFirstPort, 2);
  SetKeyingLine(true);
  EXPECT_EQ(sim.ReadModemControl(kFirstPort), 3);
  SetKeyingLine(false);
  EXPECT_EQ(sim.ReadModemControl(kFirstPort), 2);
  // A bit besides RTS is set here to show that it survives: 0x0A with DTR (1) added gives 0x0B.
  sim.WriteModemControl(kFirstPort, 0x0A);
  SetKeyingLine(true);
  EXPECT_EQ(sim.ReadModemControl(kFirstPort), 0x0B);
}

TEST_F(KeyerPortTest, ConnectedOnlyWithAPaddleAtRest) {
  EXPECT_TRUE(KeyerConnected());
  EXPECT_GE(sim.Now(), 146u);  // half a second of ticks
  ASSERT_FALSE(sim.controlWrites().empty());
  EXPECT_EQ(sim.controlWrites().front().value, 2);  // RTS on, DTR off
  sim.SetPaddleAbsent(true);
  EXPECT_FALSE(KeyerConnected());
  sim.SetPaddleAbsent(false);
  sim.SetContacts(true, false);  // a contact stuck closed
  EXPECT_FALSE(KeyerConnected());
  SetKeyerPort(kSecondPort);  // nothing wired there
  // Opens the stuck contact again, so that the failure below can come only from the port.
  sim.SetContacts(false, false);
  EXPECT_FALSE(KeyerConnected());
}

// Adapters that bring out other lines than RI and DCD: the lines taken
// must be the lines wired, and then the keyer cannot tell.
TEST_F(KeyerPortTest, ContactsOnTheLinesChosen) {
  const PaddleLines riDcd;
  const PaddleLines dsrCts = {kLineDsr, kLineCts};
  const PaddleLines ctsRi = {kLineCts, kLineRi};
  struct {
    PaddleLines wired, taken;
    bool connected;
  } const cases[] = {
      {riDcd, riDcd, true},
      {dsrCts, dsrCts, true},
      {ctsRi, ctsRi, true},
      {dsrCts, riDcd, false},  // the default on an adapter without RI, DCD
      {riDcd, dsrCts, false},
      {dsrCts, {kLineCts, kLineDsr}, true},  // swapped: connected, but...
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PaddleLinesText(c.wired) + " taken as " +
                 PaddleLinesText(c.taken));
    sim.WirePaddle(c.wired);
    sim.SetPaddleLines(c.taken);
    sim.SetContacts(false, false);
    EXPECT_EQ(KeyerConnected(), c.connected);
    if (!c.connected) continue;
    // True only for the last row: both contacts at rest read open whichever way round they are
    // taken, so KeyerConnected passes and only closing one shows the exchange.
    bool swapped = c.wired.dot == c.taken.dash;
    sim.SetContacts(true, false);
    {
      TickExclusion exclusion;
      EXPECT_EQ(DotClosed(), !swapped);
      EXPECT_EQ(DashClosed(), swapped);
    }
    sim.SetContacts(false, true);
    TickExclusion exclusion;
    EXPECT_EQ(DotClosed(), swapped);
    EXPECT_EQ(DashClosed(), !swapped);
    // The keying line stays DTR, whatever the contacts use.
    SetKeyingLine(true);
    // RTS (2), left raised by KeyerConnected, plus DTR (1).
    EXPECT_EQ(sim.controlWrites().back().value, 3);
    SetKeyingLine(false);
  }
}

TEST_F(KeyerPortTest, TogglesBySelector) {
  ToggleKeyerOption(static_cast<KeyerOption>(2));
  ToggleKeyerOption(static_cast<KeyerOption>(255));
  EXPECT_FALSE(KeyerInverted());
  EXPECT_TRUE(KeyerMemory());
  ToggleKeyerOption(KeyerOption::Inverted);
  EXPECT_TRUE(KeyerInverted());
  EXPECT_TRUE(KeyerMemory());
  ToggleKeyerOption(KeyerOption::Memory);
  EXPECT_TRUE(KeyerInverted());
  EXPECT_FALSE(KeyerMemory());
  ToggleInverted();
  ToggleMemory();
  EXPECT_FALSE(KeyerInverted());
  EXPECT_TRUE(KeyerMemory());
}

TEST_F(KeyerPortTest, InstallAndRemoveProgramTheTimer) {
  InstallKeyer();
  EXPECT_EQ(sim.GetTimerHandler(), &KeyerInterrupt);
  EXPECT_EQ(sim.divisorWrites(), std::vector<uint16_t>{4096});
  EXPECT_EQ(sim.controlWrites().back().value, 2);
  RemoveKeyer();
  EXPECT_EQ(sim.GetTimerHandler(), &TimerVector::IdleTimerHandler);
  EXPECT_EQ(sim.divisorWrites(), (std::vector<uint16_t>{4096, 65535}));
  // No tick has run, so this single acknowledgement is the one Remove makes itself.
  EXPECT_EQ(sim.acknowledgements(), 1u);
  RemoveKeyer();  // a second exit path changes nothing more
  EXPECT_EQ(sim.divisorWrites().size(), 2u);
}

TEST_F(KeyerPortTest, PreviousHandlerRunsOnEverySixteenthTick) {
  // Installing at tick 5 rather than 0 shows that chaining counts from installation: 5 + 16 = 21,
  // then 37.
  sim.Advance(5);
  InstallKeyer();
  sim.Advance(32);
  EXPECT_EQ(sim.chains(), (std::vector<uint64_t>{21, 37}));
  // Of the 32 ticks the keyer acknowledges 30; the two chained ones are left to the previous
  // handler.
  EXPECT_EQ(sim.acknowledgements(), 30u);
  EXPECT_EQ(ChainCounter(), 0);
  sim.Advance(3);
  EXPECT_EQ(ChainCounter(), 3);
}

TEST_F(KeyerPortTest, InstallingTwiceStillChainsToTheMachine) {
  InstallKeyer();
  InstallKeyer();
  sim.Advance(16);  // would recurse for ever if the keyer chained to itself
  EXPECT_EQ(sim.chains().size(), 1u);
  RemoveKeyer();
  // The second installation kept the handler saved by the first, so one removal is enough to
  // restore it.
  EXPECT_EQ(sim.GetTimerHandler(), &TimerVector::IdleTimerHandler);
}

TEST(KeyerRemovalTest, DropsTheKeyingLineInTheMiddleOfADash) {
  KeyerRig rig;
  rig.HoldDash(1, 1);
  // Ten ticks leave the dash still sounding, so control reads RTS plus DTR, 3.
  rig.sim.Advance(10);
  ASSERT_EQ(rig.sim.ReadModemControl(kFirstPort), 3);
  RemoveKeyer();
  EXPECT_EQ(rig.sim.ReadModemControl(kFirstPort), 2);
  rig.sim.Advance(100);  // the keyer no longer runs
  // One change on and one off; the off came from RemoveKeyer, as the register already read 2
  // before these ticks.
  EXPECT_EQ(rig.sim.keying().size(), 2u);
}

}  // namespace
}  // namespace paxmere
