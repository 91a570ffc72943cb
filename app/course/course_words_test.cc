/*
 * Checks which words are taken from a text, and in what order, then the same through a file on a
 * simulated machine. The first test keeps one list over two calls to show that words already there
 * are not added again.
 */
#include "app/course/course_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/file_bounds.h"
#include "app/settings/sim_machine_testutil.h"

namespace paxmere {
namespace {

std::vector<std::string> Texts(const std::vector<ShortString>& words) {
  std::vector<std::string> texts;
  for (const ShortString& word : words) texts.push_back(word.str());
  return texts;
}

TEST(CourseWordsTest, OnlyWordsOfTheLessonsSignsOnceEach) {
  std::vector<ShortString> words;
  // "10" and "the" hold signs outside the set, "tent" fails on its N, and the apostrophe leaves a
  // lone "s". "me-at" parts into two words already listed.
  AddWordsOf("Meet me at 10, at the TEAM's tent; a mate? me-at", "AEMT",
             &words);
  EXPECT_EQ(Texts(words),
            (std::vector<std::string>{"MEET", "ME", "AT", "TEAM", "MATE"}))
      << "a letter alone, a word with another sign, a digit left out";
  // With 5 among the signs, "5TEAM" is a word of its own beside "TEAM".
  AddWordsOf("team tea 5TEAM abcdefghijklm", "AEMT5", &words);
  EXPECT_EQ(Texts(words), (std::vector<std::string>{"MEET", "ME", "AT", "TEAM",
                                                    "MATE", "TEA", "5TEAM"}));
  words.clear();
  // The first run has 13 letters and is dropped; the second has 12, just the limit.
  AddWordsOf("MEMEMEMEMEMEM MEMEMEMEMEME", "EM", &words);
  EXPECT_EQ(Texts(words), (std::vector<std::string>{"MEMEMEMEMEME"}))
      << "no word longer than " << kLongestWord;
}

TEST(CourseWordsTest, ReadsTheWordList) {
  SimMachine machine;
  machine.files().Put("TALK.TXT", "tent met\r\nmat\r\n");
  // The base name is given in lower case and still finds TALK.TXT.
  std::optional<std::vector<ShortString>> words = LoadWords("talk", "AEMNT");
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(Texts(*words), (std::vector<std::string>{"TENT", "MET", "MAT"}));
  EXPECT_FALSE(LoadWords("NONE", "AEMNT").has_value());
  // One byte beyond the bound is enough for the load to fail.
  machine.files().Put("HUGE.TXT", std::string(kMaxWordListBytes + 1, 'A'));
  EXPECT_FALSE(LoadWords("HUGE", "A").has_value());
}

}  // namespace
}  // namespace paxmere
