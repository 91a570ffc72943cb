/*
 * Checks the log from single lines up to the saved file. Most tests fill the fixture's record,
 * usually with RecordThreeCalls, and compare LogFileLines with the exact text expected; the file
 * tests then save the record through WriteLogFile and look at the files held in memory. The
 * detailed log is tested as an addition to the plain one, so its tests build on the plain lines.
 */
#include "app/records/drill_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/sim_machine_testutil.h"
#include "files/memory_files.h"
#include "platform/sim/failing_files_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// Each test gets a fixture of its own, so record_ starts empty and files put into files_ are not
// seen by the next test.
class DrillLogTest : public ::testing::Test {
 protected:
  // Three calls, two answered in 2.50 and 3.00 seconds, of a three-minute
  // run with 30 seconds left after the last.
  void RecordThreeCalls() {
    AppendLog(record_.drillLog, "QZ1AB (120) : QZ1AB  2.50 (1)");
    AppendLog(record_.drillLog, "W1AW (80) : ~~~ W1AX W1AY ");
    AppendLog(record_.drillLog, "DL1ABC (95) : DL1ABD DL1ABC  3.00 (2)");
    record_.drillTotals.totalCalls = 3;
    record_.drillTotals.successes = 2;
    // The sum of 2.50 and 3.00; over two successes it gives the mean of 2.75 that the file test
    // expects.
    record_.drillTotals.answerTimeSum = 5.5;
    record_.drillTotals.runSeconds = 180;
    // Leaves 180 - 30 = 150 seconds elapsed, hence the expected rate of 2 * 3600 / 150 = 48.
    record_.drillTotals.remainingAtLastCall = 30;
  }

  // Plain strings let whole lists be compared with literals in one EXPECT_EQ.
  static std::vector<std::string> Texts(const std::vector<ShortString>& in) {
    std::vector<std::string> out;
    for (const ShortString& s : in) out.push_back(s.str());
    return out;
  }

  SimMachine machine_;
  // Refers into machine_, which must stay declared above it: members are initialized in the order
  // of their declaration.
  MemoryFiles& files_ = machine_.files();
  DrillRecord record_;
};

TEST_F(DrillLogTest, LinesAreCutTo50AndKeptInOrder) {
  // 61 characters go in; the 10 last A's and the Z must be gone.
  AppendLog(record_.drillLog, ShortString(std::string(60, 'A') + "Z"));
  AppendLog(record_.drillLog, "second");
  ASSERT_EQ(record_.drillLog.size(), 2u);
  EXPECT_EQ(record_.drillLog.front().str(), std::string(50, 'A'));
  EXPECT_EQ(record_.drillLog.back().str(), "second");
}

TEST_F(DrillLogTest, FileHoldsStatisticsThenTheLines) {
  RecordThreeCalls();
  EXPECT_EQ(Texts(LogFileLines(record_)),
            (std::vector<std::string>{
                "Statistics:", "", " Total call: 3", " Total success: 2",
                " Mean answer time: 2.75", " Success rate (c/h): 48", "",
                "QZ1AB (120) : QZ1AB  2.50 (1)", "W1AW (80) : ~~~ W1AX W1AY ",
                "DL1ABC (95) : DL1ABD DL1ABC  3.00 (2)"}));
}

TEST_F(DrillLogTest, NoMeanWithoutSuccessNoRateWithoutElapsedTime) {
  AppendLog(record_.drillLog, "W1AW (80) : ~~~ ~~~ ~~~ ");
  record_.drillTotals.totalCalls = 1;
  record_.drillTotals.runSeconds = 60;
  // Nothing has elapsed (60 - 60) and nothing was answered, so both divisors are zero. Only the
  // mean and the rate vanish; the counts stay, even at 0.
  record_.drillTotals.remainingAtLastCall = 60;
  EXPECT_EQ(Texts(LogFileLines(record_)),
            (std::vector<std::string>{"Statistics:", "", " Total call: 1",
                                      " Total success: 0", "",
                                      "W1AW (80) : ~~~ ~~~ ~~~ "}));
}

TEST_F(DrillLogTest, LabelsFollowTheLanguage) {
  RecordThreeCalls();
  SelectLanguage(1);
  std::vector<std::string> lines = Texts(LogFileLines(record_));
  EXPECT_EQ(lines[0], "Statistiques:");
  // Index 4 is the mean's line, after the heading, an empty line and the two counts. Its label is
  // taken from the message table, so rewording a translation does not break the test.
  EXPECT_EQ(lines[4], Message(msgMeanAnswerTime).str() + "2.75");
}

TEST_F(DrillLogTest, WritesCrLfLinesAndReplacesAnOldFile) {
  RecordThreeCalls();
  files_.Put("1.LOG",
             "old contents that are longer than the new ones "
             "would be if they were not replaced whole\r\n"
             "and a second line\r\n");
  ASSERT_TRUE(WriteLogFile(record_, "1.LOG"));
  // Built from LogFileLines itself: this test is about line ends and old contents being gone,
  // while the wording is checked in the tests above.
  std::string expected;
  for (const ShortString& line : LogFileLines(record_))
    expected += line.str() + "\r\n";
  EXPECT_EQ(files_.Get("1.LOG"), expected);
}

TEST_F(DrillLogTest, AFailedWriteLeavesTheOldFile) {
  RecordThreeCalls();
  files_.Put("2.LOG", "kept\r\n");
  FailingFiles failing(&machine_.sim());
  failing.FailWrites(true);
  // The first name has an old file, which must keep its contents; the second has none, and no
  // partial file may appear under it.
  EXPECT_FALSE(WriteLogFile(record_, "2.LOG"));
  EXPECT_FALSE(WriteLogFile(record_, "3.LOG"));
  EXPECT_EQ(files_.Get("2.LOG"), "kept\r\n");
  EXPECT_FALSE(files_.Has("3.LOG"));
}

// The characters of the three calls above as the drill counts them: W1AW's
// last copy W1AY misses its second W; DL1ABC's answer is right.
void CountThreeCalls(DrillDetails* details) {
  CountCall("QZ1AB", "QZ1AB", &details->characters);
  CountCall("W1AW", "W1AY", &details->characters);
  CountCall("DL1ABC", "DL1ABC", &details->characters);
}

TEST_F(DrillLogTest, DetailedLogEndsWithTheCharactersMissedAndTheSeed) {
  RecordThreeCalls();
  CountThreeCalls(&record_.drillDetails);
  // Adds a lost call, missing all of W1AW. W then stands in the calls 2 + 2 = 4 times and is
  // missed 1 + 2 = 3 times; "1" and "A" each stand in four calls and are missed once, here. That
  // tie is listed in code order.
  CountCall("W1AW", "", &record_.drillDetails.characters);
  // The largest 32-bit value, which would come out as -1 if it passed through a signed 32-bit
  // number.
  record_.drillDetails.seed = 4294967295u;
  // Taken before the detailed log is switched on, so that the comparison below shows the details
  // only add lines at the end.
  std::vector<std::string> plain = Texts(LogFileLines(record_));
  record_.drillDetails.detailed = true;
  std::vector<std::string> detailed = Texts(LogFileLines(record_));
  std::vector<std::string> expected = plain;
  for (const char* line :
       {"", "Characters missed or wrong:", " Char In calls   Wrong",
        "  W          4       3", "  1          4       1",
        "  A          4       1", "", " Seed: 4294967295"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(detailed, expected);

  // A run that took its numbers as they came has no seed to tell.
  record_.drillDetails.seed.reset();
  // The empty line before the seed goes with it, so two lines fall away.
  expected.resize(expected.size() - 2);
  EXPECT_EQ(Texts(LogFileLines(record_)), expected);
}

TEST_F(DrillLogTest, DetailedLogOffLeavesTheFileAsItWas) {
  RecordThreeCalls();
  std::vector<std::string> before = Texts(LogFileLines(record_));
  CountThreeCalls(&record_.drillDetails);
  // Characters and seed are both present now, and only the detailed flag is still off, so that
  // flag alone must keep them out.
  record_.drillDetails.seed = 7;
  EXPECT_EQ(Texts(LogFileLines(record_)), before);
  EXPECT_TRUE(DetailLines(record_.drillDetails).empty());
}

// In every language the counts end under the last letters of their
// headings.
TEST_F(DrillLogTest, TableHeadingsStandOverTheirColumns) {
  // One W missed once gives a table of a single row, and with it four lines: an empty one, the
  // title, the heading and the row. Both counts are 1.
  CountCall("W", "", &record_.drillDetails.characters);
  record_.drillDetails.detailed = true;
  for (uint8_t lang : {0, 1, 2}) {
    SelectLanguage(lang);
    std::vector<ShortString> lines = DetailLines(record_.drillDetails);
    ASSERT_EQ(lines.size(), 4u);
    std::string heading = lines[2].str(), row = lines[3].str();
    SCOPED_TRACE(heading);
    ASSERT_EQ(heading.size(), row.size());
    // The first '1' is the count of the calls. Having one digit, it stands at the right edge of
    // its column, where the heading must have its last letter, followed by a blank.
    size_t callsEnd = row.find('1');
    ASSERT_NE(callsEnd, std::string::npos);
    EXPECT_NE(heading[callsEnd], ' ');
    EXPECT_EQ(heading[callsEnd + 1], ' ');
    EXPECT_EQ(row[2], 'W');
    EXPECT_NE(heading[1], ' ') << "the character's heading starts the row";
  }
}

TEST(SecondsTextTest, TwoDecimalsAtLeastFourWide) {
  EXPECT_EQ(SecondsText(3.414).str(), "3.41");
  EXPECT_EQ(SecondsText(0).str(), "0.00");
  // Five positions: the width of four is a minimum and cuts nothing. The third decimal rounds the
  // second up.
  EXPECT_EQ(SecondsText(12.345678).str(), "12.35");
  EXPECT_EQ(SuccessRate(5, 150), 120);
  EXPECT_EQ(SuccessRate(2, 150), 48);
}

}  // namespace
}  // namespace paxmere
