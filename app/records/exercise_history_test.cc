#include "app/records/exercise_history.h"

#include <gtest/gtest.h>

#include <string>

#include "app/records/character_tally.h"
#include "app/settings/settings.h"

namespace paxmere {
namespace {

constexpr LocalTime kWhen = {2026, 12, 22, 14, 5};

// The drill's figures that need time or a success are left out without
// them; the settings come first, as the run was made with them.
TEST(ExerciseHistoryTest, DrillLineLeavesOutWhatCannotBeReckoned) {
  Settings settings;
  settings.drillMinutes = 2;
  settings.lowestSpeed = 60;
  settings.highestSpeed = 140;
  settings.drillEffectiveSpeed = 40;
  const std::string head =
      "2026-12-22 14:05\tDRILL\tminutes=2\tlowest=60\thighest=140\t"
      "effective=40\tdelay=3000\tpatience=1000\t";
  // The run's time and rate run up to its last completed call, not to
  // the QRT keyed after it (the totals' remainingAtLastCall).
  struct Case {
    const char* name;
    DrillTotals totals;
    int16_t remainingAtLastCompletedCall;
    const char* fields;
  } cases[] = {
      {"QRT before any call",
       {0, 0, 0, 100, 120, 0},
       120,
       "seconds=0\tcalls=0\tsuccesses=0"},
      {"lost calls only",
       {3, 0, 0, 30, 120, 0},
       30,
       "seconds=90\tcalls=3\tsuccesses=0\trate=0"},
      {"answered ones",
       {3, 2, 5.5, 30, 120, 250},
       30,
       "seconds=90\tcalls=3\tsuccesses=2\trate=80\tanswertime=2.75\t"
       "speed=125"},
      {"QRT keyed a while after the last call",
       {3, 2, 5.5, 10, 120, 250},
       30,
       "seconds=90\tcalls=3\tsuccesses=2\trate=80\tanswertime=2.75\t"
       "speed=125"},
      {"mean speed rounded",
       {3, 3, 3, 0, 120, 301},
       0,
       "seconds=120\tcalls=3\tsuccesses=3\trate=90\tanswertime=1.00\t"
       "speed=100"},
  };
  for (const Case& c : cases) {
    DrillDetails details;
    details.remainingAtLastCompletedCall = c.remainingAtLastCompletedCall;
    EXPECT_EQ(
        HistoryLine(DrillHistoryEntry(settings, c.totals, details, kWhen)),
        head + c.fields)
        << c.name;
  }
}

// The seed and the characters come last, so that a run can be replayed and
// the chart can tell the worst characters; the characters read back whole.
TEST(ExerciseHistoryTest, DrillLineEndsWithSeedAndCharacters) {
  Settings settings;
  DrillDetails details;
  details.seed = 4711;
  details.remainingAtLastCompletedCall = 60;
  CountCall("DL1AB", "DL1AV", &details.characters);
  HistoryEntry entry =
      DrillHistoryEntry(settings, {1, 0, 0, 60, 120, 0}, details, kWhen);
  std::string line = HistoryLine(entry);
  EXPECT_NE(line.find("\tseed=4711\tchars="), std::string::npos) << line;
  ASSERT_NE(entry.Field(kTallyFieldName), nullptr);
  CharacterTally back;
  ASSERT_TRUE(ParseTallyField(*entry.Field(kTallyFieldName), &back));
  EXPECT_EQ(back['B'].wrong, 1);
  EXPECT_EQ(back['D'].wrong, 0);
  EXPECT_EQ(back['D'].calls, 1);

  // Without a seed and before any call, neither is written.
  std::string bare = HistoryLine(DrillHistoryEntry(
      settings, {0, 0, 0, 120, 120, 0}, DrillDetails(), kWhen));
  EXPECT_EQ(bare.find("seed="), std::string::npos);
  EXPECT_EQ(bare.find("chars="), std::string::npos);
}

}  // namespace
}  // namespace paxmere
