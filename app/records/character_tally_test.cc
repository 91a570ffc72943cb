#include "app/records/character_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paxmere {
namespace {

// The characters counted wrong, each as often as it was, in code order.
std::string WrongOnes(const CharacterTally& tally) {
  std::string wrong;
  for (int code = 0; code < 256; ++code) {
    wrong.append(tally.counts[code].wrong, static_cast<char>(code));
  }
  return wrong;
}

int64_t Calls(const CharacterTally& tally) {
  int64_t calls = 0;
  for (const CharacterCount& c : tally.counts) calls += c.calls;
  return calls;
}

TEST(CharacterTallyTest, AnswerIsAlignedAgainstTheCall) {
  const struct {
    const char* what;
    const char* call;
    const char* answer;
    const char* wrong;
  } kCases[] = {
      {"right", "QZ1AB", "QZ1AB", ""},
      {"one missed", "QZ1AB", "QZAB", "1"},
      {"the last missed", "QZ1AB", "QZ1A", "B"},
      {"one extra", "QZ1AB", "QZ11AB", ""},
      {"extras all round", "QZ1AB", "EQZ1ABT", ""},
      {"one wrong", "QZ1AB", "QZ1AC", "B"},
      {"swapped: the earlier one counts as given", "QZ1AB", "QZ1BA", "B"},
      {"no answer", "QZ1AB", "", "1ABQZ"},
      {"nothing alike", "W1AW", "E5", "1AWW"},
      {"a letter twice, once missed", "DL1AAA", "DL1AA", "A"},
      {"a longer word that holds the call", "DL1ABC", "ZDXL1ABBC", ""},
  };
  for (const auto& c : kCases) {
    CharacterTally tally;
    CountCall(c.call, c.answer, &tally);
    EXPECT_EQ(WrongOnes(tally), c.wrong) << c.what;
    EXPECT_EQ(Calls(tally), static_cast<int64_t>(std::string(c.call).size()))
        << c.what;
  }
}

TEST(CharacterTallyTest, CallsOfARunAddUp) {
  CharacterTally tally;
  CountCall("QZ1AB", "QZ1AB", &tally);
  CountCall("QZ1AB", "Q1AB", &tally);
  CountCall("W1AW", "", &tally);
  EXPECT_EQ(tally['Q'], (CharacterCount{2, 0}));
  EXPECT_EQ(tally['Z'], (CharacterCount{2, 1}));
  EXPECT_EQ(tally['1'], (CharacterCount{3, 1}));
  EXPECT_EQ(tally['W'], (CharacterCount{2, 2}));
}

TEST(CharacterTallyTest, FieldReadsBackWithOddCharacters) {
  CharacterTally tally;
  // ',' and ':' are the field's own separators; 0x82 is é; tab and line
  // ends cannot stand in a field and are left out.
  CountCall(",:\x82Q", ":Q", &tally);
  CountCall("A\tB\r\n", "AB", &tally);
  std::string field = TallyField(tally);
  EXPECT_EQ(field, ",:1:1,::1:0,A:1:0,B:1:0,Q:1:0,\x82:1:1");
  EXPECT_EQ(field.find_first_of("\t\r\n"), std::string::npos);

  CharacterTally read;
  ASSERT_TRUE(ParseTallyField(field, &read));
  CharacterTally expected = tally;
  expected['\t'] = expected['\r'] = expected['\n'] = CharacterCount();
  EXPECT_EQ(read, expected);

  CharacterTally empty;
  EXPECT_EQ(TallyField(empty), "");
  EXPECT_TRUE(ParseTallyField("", &empty));
  EXPECT_EQ(empty, CharacterTally());
}

TEST(CharacterTallyTest, FieldThatDoesNotReadWholeChangesNothing) {
  const char* kBad[] = {
      "A:1",              // no wrong count
      "A:1:",             // an empty one
      "A:x:0",            // not a number
      "A:-1:0",           // negative
      "A:2:3",            // more wrong than calls
      "A:1:0,",           // a separator with nothing after it
      "A:1:0;B:1:0",      // the wrong separator
      "A:1:0,A:2:1",      // a character twice
      "AB:1:0",           // a character of two bytes
      "A:1:0B:1:0",       // no separator
      "A:99999999999:0",  // beyond any run
  };
  for (const char* bad : kBad) {
    CharacterTally tally;
    tally['A'] = {5, 1};
    CharacterTally before = tally;
    EXPECT_FALSE(ParseTallyField(bad, &tally)) << bad;
    EXPECT_EQ(tally, before) << bad;
  }
}

HistoryEntry Drill(std::vector<HistoryField> fields) {
  HistoryEntry entry;
  entry.kind = HistoryKind::Drill;
  entry.fields = std::move(fields);
  return entry;
}

TEST(CharacterTallyTest, WorstCharactersOverTheHistory) {
  std::vector<HistoryEntry> history = {
      Drill({{"calls", "3"}, {"chars", "A:4:1,B:2:1,Q:3:0"}}),
      Drill({{"chars", "A:4:1,C:1:1,Z:2:0"}}),
      Drill({{"chars", "not a tally"}}),  // skipped whole
      Drill({{"calls", "1"}}),            // no tally at all
      Drill({{"chars", "B:2:1,D:1:1"}}),
  };
  // C and D wrong every time, C first in code order; B half the time; A a
  // quarter; Q and Z never, so not listed.
  std::vector<MissedCharacter> worst = WorstCharacters(history, 10);
  EXPECT_EQ(worst,
            (std::vector<MissedCharacter>{
                {'C', {1, 1}}, {'D', {1, 1}}, {'B', {4, 2}}, {'A', {8, 2}}}));
  EXPECT_EQ(WorstCharacters(history, 2),
            (std::vector<MissedCharacter>{{'C', {1, 1}}, {'D', {1, 1}}}));
  EXPECT_TRUE(WorstCharacters({}, 5).empty());
}

TEST(CharacterTallyTest, EqualSharesGoByHowOftenWrong) {
  CharacterTally tally;
  tally['A'] = {2, 1};
  tally['B'] = {6, 3};
  tally['C'] = {4, 2};
  tally['D'] = {3, 2};
  EXPECT_EQ(MissedCharacters(tally),
            (std::vector<MissedCharacter>{
                {'D', {3, 2}}, {'B', {6, 3}}, {'C', {4, 2}}, {'A', {2, 1}}}));
}

}  // namespace
}  // namespace paxmere
