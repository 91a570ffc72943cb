/*
 * Checks how a round tallies answers, first echoed groups, then single signs timed against a
 * target. The middle test carries a round through CourseHistoryEntry and HistoryLine to text and
 * back, so it fixes both the layout of the line and its parsing. Each test judges first and reads
 * the totals afterwards, since score, confusions and reactions all build up in the one
 * CourseRound.
 */
#include "app/course/course_round.h"

#include <gtest/gtest.h>

#include "app/records/history_file.h"
#include "app/settings/settings.h"

namespace paxmere {
namespace {

TEST(CourseRoundTest, JudgesSignBySignAndScoresRoundingDown) {
  CourseRound round;
  EXPECT_EQ(round.Score(), 0);
  EXPECT_FALSE(round.Passed(0)) << "nothing played passes nothing";
  round.Judge("KMR", "KMR");
  round.Judge("MMK", "MKK");  // M keyed as K
  // The missing R lowers the score and counts against R, yet adds no confusion, as no other sign
  // was keyed for it.
  round.Judge("RRR", "RR");   // one left out
  EXPECT_EQ(round.groups, 3);
  EXPECT_EQ(round.signs, 9);
  EXPECT_EQ(round.given, 7);
  // 3 + 2 + 2 of 9 signs are right: 700 / 9 = 77.7, rounded down to 77.
  EXPECT_EQ(round.Score(), 77);
  EXPECT_TRUE(round.Passed(77));
  EXPECT_FALSE(round.Passed(78));
  EXPECT_EQ(round.characters['M'], (CharacterCount{3, 1}));
  EXPECT_EQ(round.characters['R'], (CharacterCount{4, 1}));
  EXPECT_EQ(round.confusions, (Confusions{{{'M', 'K'}, 1}}));
}

// The line as written reads back as the same entry, prosigns and all.
TEST(CourseRoundTest, HistoryLineRoundTrips) {
  Settings settings;
  settings.courseOrder = "LICW";
  settings.courseSpeed = 125;
  settings.courseEffectiveSpeed = 60;
  settings.courseGroupLength = 4;
  CourseRound round;
  round.lesson = 12;
  // Signs that also serve as separators in the tally fields are used on purpose: "," parts the
  // entries and ":" the parts of an entry.
  round.Judge("+%V,", "+%4,");
  round.Judge("V,", "V:");
  HistoryEntry entry = CourseHistoryEntry(settings, round, {2027, 1, 4, 18, 5});
  std::string line = HistoryLine(entry);
  // 4 of 6 signs are right, so the score is 66, below the mark of 90. In the last field ",:::1"
  // reads as "," sent, ":" keyed, once.
  EXPECT_EQ(
      line,
      "2027-01-04 18:05\tCOURSE\torder=LICW\tlesson=12\tspeed=125\t"
      "effective=60\tlength=4\tpassmark=90\tmode=echo\tgroups=2\tsigns=6\t"
      "score=66\tpassed=0\tchars=%:1:0,+:1:0,,:2:1,V:2:1\t"
      "confusions=,:::1,V:4:1");
  HistoryEntry read;
  ASSERT_TRUE(ParseHistoryLine(line, &read));
  EXPECT_EQ(read, entry);
  CharacterTally tally;
  ASSERT_TRUE(ParseTallyField(*read.Field(kTallyFieldName), &tally));
  EXPECT_EQ(tally, round.characters);
  Confusions confusions;
  ASSERT_TRUE(
      ParseConfusionsField(*read.Field(kConfusionsFieldName), &confusions));
  EXPECT_EQ(confusions, round.confusions);
}

// A right answer counts only within the target; its time counts in the
// median either way, a wrong one's not at all.
TEST(CourseRoundTest, InstantRecognitionTimesRightAnswers) {
  CourseRound round;
  round.JudgeInstant('K', "K", 80, 292);
  round.JudgeInstant('K', "K", 300, 292);  // right, but too late
  round.JudgeInstant('K', "K", 120, 292);
  round.JudgeInstant('M', "K", 50, 292);   // wrong
  round.JudgeInstant('M', "", 0, 292);     // nothing keyed
  // The target is inclusive: 292 ticks against 292 still count.
  round.JudgeInstant('%', "%", 292, 292);  // just within
  EXPECT_EQ(round.signs, 6);
  EXPECT_EQ(round.given, 3);
  EXPECT_EQ(round.Score(), 50);
  // K took 80, 300 and 120 ticks; the late 300 belongs to the median though not to the score.
  EXPECT_EQ(MedianTicks(round.reactions['K']), 120);
  EXPECT_FALSE(round.reactions.count('M'));
  EXPECT_EQ(round.confusions, (Confusions{{{'M', 'K'}, 1}}));
  EXPECT_EQ(ReactionsField(round.reactions), "%:292,K:120");
  EXPECT_EQ(MedianTicks({}), std::nullopt);
  EXPECT_EQ(MedianTicks({9, 1, 5, 7}), 5) << "the lower middle one";

  Settings settings;
  settings.instantRecognition = true;
  settings.courseTarget = 800;
  std::string line =
      HistoryLine(CourseHistoryEntry(settings, round, {2027, 1, 4, 18, 5}));
  EXPECT_NE(line.find("\tmode=instant\ttarget=800\tgroups=6\t"),
            std::string::npos)
      << line;
  // The field with its leading tab is 22 characters long, so this also proves that it ends the
  // line.
  EXPECT_EQ(line.substr(line.size() - 22), "\treactions=%:292,K:120");
}

}  // namespace
}  // namespace paxmere
