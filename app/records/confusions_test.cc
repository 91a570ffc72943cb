/*
 * Checks the path a confusion count takes: CountConfusions pairs played with keyed characters,
 * ConfusionsField and ParseConfusionsField turn the pairs into text and back, and WorstConfusions
 * ranks them. Every test builds its own maps, so none depends on counts left by another.
 */
#include "app/records/confusions.h"

#include <gtest/gtest.h>

#include <string>

namespace paxmere {
namespace {

// Each case: what was played, what was keyed, the pairs counted.
TEST(CountConfusionsTest, PairsWhatStandsInThePlaceOfWhatWasMissed) {
  struct Case {
    const char* played;
    const char* keyed;
    Confusions pairs;
  } const cases[] = {
      {"KMRKM", "KMRKM", {}},
      {"V", "4", {{{'V', '4'}, 1}}},
      {"KMRKM", "KMKKM", {{{'R', 'K'}, 1}}},
      {"KMR", "", {}},      // nothing keyed: only misses
      {"KMR", "KR", {}},    // one left out
      {"KMR", "KMMR", {}},  // one in excess
      {"ABCD", "AXYD", {{{'B', 'X'}, 1}, {{'C', 'Y'}, 1}}},
      {"ABCD", "AXD", {{{'B', 'X'}, 1}}},  // two missed, one in place
      {"ABC", "XBY", {{{'A', 'X'}, 1}, {{'C', 'Y'}, 1}}},  // at both ends
      {"MM", "KK", {{{'M', 'K'}, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.played) + " keyed " + c.keyed);
    Confusions counted;
    CountConfusions(c.played, c.keyed, &counted);
    EXPECT_EQ(counted, c.pairs);
  }
}

TEST(ConfusionsFieldTest, RoundTripsEveryByteAndRefusesWhatDoesNotRead) {
  Confusions confusions = {{{'V', '4'}, 3}, {{',', ':'}, 1}, {{'%', '+'}, 12}};
  std::string field = ConfusionsField(confusions);
  // The pair (',', ':') comes out as ",:::1": played comma, separator, keyed colon, separator,
  // count. The reader therefore has to go by position and cannot simply split at "," or ":".
  EXPECT_EQ(field, "%:+:12,,:::1,V:4:3");
  // One count is there beforehand, so reading must add to it: 1 + 3 gives the 4 expected below.
  Confusions read = {{{'V', '4'}, 1}};
  ASSERT_TRUE(ParseConfusionsField(field, &read));
  EXPECT_EQ(read,
            (Confusions{{{'V', '4'}, 4}, {{',', ':'}, 1}, {{'%', '+'}, 12}}));

  for (const char* bad :
       {"V:4", "V:4:", "V:4:x", "V:4:0", "V:4:1,", "V:4:1,V:4:2", "V:4:1;K:M:1",
        "V4:1", "V:4:1000000001"}) {
    SCOPED_TRACE(bad);
    Confusions unchanged = {{{'K', 'M'}, 1}};
    EXPECT_FALSE(ParseConfusionsField(bad, &unchanged));
    EXPECT_EQ(unchanged, (Confusions{{{'K', 'M'}, 1}}));
  }
  Confusions none;
  EXPECT_TRUE(ParseConfusionsField("", &none));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(ConfusionsField({{{'\t', 'A'}, 1}}), "") << "no tab in a field";
}

TEST(WorstConfusionsTest, MostFrequentFirstThenInCodeOrder) {
  // Three pairs tie at 2 and the limit leaves room for two of them. '\x82' must rank as code 130,
  // after 'V', to be the one cut; where char is signed, a plain comparison would put it before
  // 'A'.
  Confusions confusions = {
      {{'V', '4'}, 2}, {{'B', '6'}, 5}, {{'A', 'N'}, 2}, {{'\x82', 'E'}, 2}};
  std::vector<Confusion> worst = WorstConfusions(confusions, 3);
  EXPECT_EQ(worst, (std::vector<Confusion>{
                       {'B', '6', 5}, {'A', 'N', 2}, {'V', '4', 2}}));
}

}  // namespace
}  // namespace paxmere
