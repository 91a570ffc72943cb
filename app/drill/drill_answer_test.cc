#include "app/drill/drill_answer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "keyer/event_queue.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_code.h"

namespace paxmere {
namespace {

TEST(StripCorrectionPrefixTest, DropsStrayEsUnlessTheThirdCharacterIsADigit) {
  struct Case {
    const char* copy;
    const char* stripped;
  } cases[] = {
      {"EQZ1AB", "QZ1AB"}, {"EEQZ1AB", "QZ1AB"}, {"EEEQZ1AB", "QZ1AB"},
      {"EQ5AB", "EQ5AB"},  {"EEQ5AB", "EQ5AB"},  {"QZ1AB", "QZ1AB"},
      {"EE", "EE"},        {"EEE", "EE"},        {"", ""},
      {"E2ABC", "2ABC"},  // "2" is the second character: not protected
  };
  for (const Case& c : cases) {
    ShortString copy = c.copy;
    StripCorrectionPrefix(&copy);
    EXPECT_EQ(copy.str(), c.stripped) << "copy " << c.copy;
  }
}

// Keyed letters arrive as the keyer would post them, whole, at chosen
// ticks counted from the end of the station's call.
class AnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMorseTree();
    rig_.OnTick([this](uint64_t tick) {
      auto letters = script_.equal_range(tick - start_);
      for (auto it = letters.first; it != letters.second; ++it) {
        Post(it->second);
      }
    });
  }

  // "." and "-" for a letter, "/" for a word gap.
  void At(uint64_t tick, const std::string& pattern) {
    script_.insert({tick, pattern});
  }
  // Letters one every 20 ticks from tick on.
  void Letters(uint64_t tick, const std::vector<const char*>& patterns) {
    for (const char* p : patterns) {
      At(tick, p);
      tick += 20;
    }
  }
  ShortString Take(int32_t delay, int32_t patience) {
    start_ = rig_.sim.Now();
    ResetTickCount();
    return TakeCopy(delay, patience, &answerTicks_);
  }
  uint64_t Elapsed() const { return rig_.sim.Now() - start_; }

  static void Post(const std::string& pattern) {
    TickExclusion exclusion;
    if (pattern == "/") {
      PostEvent(WordGap);
      return;
    }
    for (char c : pattern) PostEvent(c == '.' ? Dot : Dash);
    PostEvent(LetterEnd);
  }

  KeyerRig rig_;
  std::multimap<uint64_t, std::string> script_;
  uint64_t start_ = 0;
  uint32_t answerTicks_ = 0;
};

TEST_F(AnswerTest, NothingKeyedEndsTheTryAfterTheDelay) {
  EXPECT_EQ(Take(878, 292).str(), "");
  EXPECT_EQ(Elapsed(), 878u);
  EXPECT_EQ(answerTicks_, 0u);
}

// Time to the first element, plus each letter's wait; the closing
// patience is not counted.
TEST_F(AnswerTest, CopyAndAnswerTime) {
  At(100, ".");  // E
  At(200, "-");  // T
  EXPECT_EQ(Take(878, 146).str(), "ET");
  EXPECT_EQ(answerTicks_, 200u);
  EXPECT_EQ(Elapsed(), 200u + 146);
}

TEST_F(AnswerTest, AWordGapRestartsTheWaitAndItsMeasure) {
  At(100, ".");
  At(150, "/");
  At(250, "-");
  EXPECT_EQ(Take(878, 146).str(), "ET");
  EXPECT_EQ(answerTicks_, 100u + 100);
}

// Letters keyed one every 20 ticks: four E start the copy afresh, and a
// stray E after them goes unless a digit comes third.
TEST_F(AnswerTest, TheCopyIsTheLettersAfterTheLastCorrection) {
  struct Case {
    const char* what;
    std::vector<const char*> letters;
    const char* copy;
  };
  const Case cases[] = {
      {"QZ, EEEE, then a fifth E and QZ1AB",
       {"--.-", "--..", ".", ".", ".", ".", ".", "--.-", "--..", ".----", ".-",
        "-..."},
       "QZ1AB"},
      {"EEEE, then EQ5AB",
       {".", ".", ".", ".", ".", "--.-", ".....", ".-", "-..."},
       "EQ5AB"},
      {"EQZ1AB without a correction",
       {".", "--.-", "--..", ".----", ".-", "-..."},
       "EQZ1AB"},
      {"a prosign is one piece", {".-..."}, "<wait>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script_.clear();
    Letters(10, c.letters);
    EXPECT_EQ(Take(878, 146).str(), c.copy);
  }
}

}  // namespace
}  // namespace paxmere
