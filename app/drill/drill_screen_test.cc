/*
 * Checks what the drill's windows put on a simulated screen, reading it back as text by row and
 * column. The fixture starts a run of 180 seconds and opens the windows; each test then sets
 * totals and clock by hand, refreshes, and compares whole rows, blanks included. Other tests write
 * drill text around a refresh to see that the cursor survives it.
 */
#include "app/drill/drill_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/records/drill_log.h"
#include "app/settings/sim_machine_testutil.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/screen_testutil.h"
#include "keyer/event_queue.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

class DrillScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    totals_.runSeconds = 180;
    // The clock is set before StartDrillStatistics, which keeps its reading: 180 here, so the rate
    // row is blank until a test moves the clock.
    SetClock(180);
    screen_.StartDrillStatistics();
    screen_.OpenDrillWindows();
    screen_.ClearDrillText();
  }
  void TearDown() override { screen_.CloseDrillWindows(); }
  void ShowDrillStatistics() { screen_.ShowDrillStatistics(totals_); }

  // Sets the run clock so that it reads seconds (it counts in ticks).
  static void SetClock(int64_t seconds) {
    // Rounds up to a whole tick, so that the count never stands for less than the seconds asked.
    // The product needs 64 bits: 32766 seconds are over 32 thousand million microseconds.
    SetCountdownTicks(static_cast<int32_t>(
        (seconds * 1000000 + kTickMicroseconds - 1) / kTickMicroseconds));
  }

  // The statistics text area's row n (1-based), columns 51 to 75.
  static std::string StatRow(int n) { return RowText(3 + n, 51, 75); }

  SimMachine machine_;
  DrillScreen screen_;
  DrillTotals totals_;
};

TEST_F(DrillScreenTest, WindowsStandWhereTheDrillWritesAndCounts) {
  EXPECT_NE(RowText(3, 3, 47).find("Skill Drill"), std::string::npos);
  EXPECT_NE(RowText(19, 4, 46).find("QRS,QRQ,QSD,QRX,QRT,EEEE to correct"),
            std::string::npos);
  EXPECT_NE(RowText(3, 50, 76).find("Statistics"), std::string::npos);
  Write("QZ1AB");
  EXPECT_EQ(RowText(4, 5, 9), "QZ1AB");  // text area starts at column 5
}

TEST_F(DrillScreenTest, FirstRefreshShowsTimeAndCountsOnly) {
  ShowDrillStatistics();
  EXPECT_EQ(StatRow(1), " Remaining time:    3:00 ");
  EXPECT_EQ(StatRow(2), " Total call:           0 ");
  EXPECT_EQ(StatRow(3), std::string(25, ' '));
  EXPECT_EQ(StatRow(4), " Total success:        0 ");
  EXPECT_EQ(StatRow(5), std::string(25, ' '));  // no mean before a success
  EXPECT_EQ(StatRow(6), std::string(25, ' '));  // no time has elapsed yet
  SetClock(179);
  ShowDrillStatistics();
  EXPECT_EQ(StatRow(6), " Success rate (c/h):   0 ");
}

TEST_F(DrillScreenTest, MeanAndRateOnceTimeHasPassed) {
  totals_.totalCalls = 6;
  totals_.successes = 5;
  totals_.answerTimeSum = 12.5;
  // 150 of the 180 seconds have gone, so 5 successes make 5 * 3600 / 150 = 120 an hour; the mean
  // is 12.5 / 5.
  SetClock(30);
  ShowDrillStatistics();
  EXPECT_EQ(StatRow(1), " Remaining time:    0:30 ");
  EXPECT_EQ(StatRow(2), " Total call:           6 ");
  EXPECT_EQ(StatRow(5), " Mean answer time:  2.50 ");
  EXPECT_EQ(StatRow(6), " Success rate (c/h): 120 ");
  SetClock(65);
  ShowDrillStatistics();
  EXPECT_EQ(StatRow(1), " Remaining time:    1:05 ");
}

TEST_F(DrillScreenTest, ALongRowStaysInsideItsWindow) {
  totals_.successes = 1;
  totals_.answerTimeSum = 123.456;
  // One success in the single second between 32767 and 32766 gives 3600 an hour, four digits that
  // leave no blank after the label.
  totals_.runSeconds = 32767;
  SetClock(32766);
  ShowDrillStatistics();
  EXPECT_EQ(StatRow(5), " Mean answer time:123.46 ");
  EXPECT_EQ(StatRow(6), " Success rate (c/h):3600 ");
  EXPECT_EQ(RowText(10, 51, 75), std::string(25, ' '));  // nothing wrapped
  SetTextWindow(51, 4, 75, 10);
  // Of 30 digits only 24 fit, as the last of the 25 columns stays free; the cursor then moves down
  // by one row, not two.
  screen_.WriteStatisticLine("", ShortString(std::string(30, '9')));
  EXPECT_EQ(RowText(4, 51, 75), std::string(24, '9') + " ");
  EXPECT_EQ(CursorRow(), 2);
}

TEST_F(DrillScreenTest, TheDrillTextGoesOnWhereItStopped) {
  Write("QZ1AB (120) : ");
  ShowDrillStatistics();
  Write("QZ1AB");
  EXPECT_EQ(RowText(4, 5, 23), "QZ1AB (120) : QZ1AB");
  screen_.LeaveDrillWindow();
  // Moves the cursor about the whole screen, which must not change the place the drill text
  // returns to.
  GotoColRow(1, 25);
  screen_.ReturnToDrillWindow();
  WriteLine();
  Write("W1AW");
  EXPECT_EQ(RowText(5, 5, 8), "W1AW");
}

}  // namespace
}  // namespace paxmere
