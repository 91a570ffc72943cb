#include "morse/morse_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "keyer/event_queue.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

// Shows texts as text when a check fails.
template <int N>
void PrintTo(const BoundedString<N>& text, std::ostream* out) {
  *out << '"' << text.view() << '"';
}

namespace {

// Queues the events of one keyed letter: "." and "-" for the elements,
// "/" for a LetterEnd and " " for a WordGap, as the tick step would.
void Queue(std::string_view events) {
  TickExclusion exclusion;
  for (char c : events) {
    if (c == '.') PostEvent(Dot);
    if (c == '-') PostEvent(Dash);
    if (c == '/') PostEvent(LetterEnd);
    if (c == ' ') PostEvent(WordGap);
  }
}

class MorseCodeTest : public testing::Test {
 protected:
  void SetUp() override { ResetMorseModules(); }

  ShortString Decode(std::string_view events, bool wantSpace = false) {
    Queue(events);
    ShortString text;
    ReadKeyedText(text, wantSpace);
    return text;
  }

  SimPlatform sim;
  ScopedHost host_{&sim};
};

// The International Morse Code (ITU-R M.1677-1) for the characters it
// defines, written out independently of the program's tables.
constexpr const char* kItu[][2] = {
    {"A", ".-"},       {"B", "-..."},       {"C", "-.-."},
    {"D", "-.."},      {"E", "."},          {"F", "..-."},
    {"G", "--."},      {"H", "...."},       {"I", ".."},
    {"J", ".---"},     {"K", "-.-"},        {"L", ".-.."},
    {"M", "--"},       {"N", "-."},         {"O", "---"},
    {"P", ".--."},     {"Q", "--.-"},       {"R", ".-."},
    {"S", "..."},      {"T", "-"},          {"U", "..-"},
    {"V", "...-"},     {"W", ".--"},        {"X", "-..-"},
    {"Y", "-.--"},     {"Z", "--.."},       {"0", "-----"},
    {"1", ".----"},    {"2", "..---"},      {"3", "...--"},
    {"4", "....-"},    {"5", "....."},      {"6", "-...."},
    {"7", "--..."},    {"8", "---.."},      {"9", "----."},
    {".", ".-.-.-"},   {",", "--..--"},     {":", "---..."},
    {"?", "..--.."},   {"'", ".----."},     {"-", "-....-"},
    {"/", "-..-."},    {"(", "-.--."},      {")", "-.--.-"},
    {"=", "-...-"},    {"+", ".-.-."},      {"\x82", "..-.."},
    {"<ok>", "...-."}, {"<wait>", ".-..."}, {"\x02", "...-.-"},
};

TEST_F(MorseCodeTest, TableFollowsTheInternationalCode) {
  const MorseCode* table = DecodingTable();
  for (const auto& [text, pattern] : kItu) {
    SCOPED_TRACE(text);
    const MorseCode* entry = nullptr;
    for (int i = 0; i < kDecodingEntries; ++i) {
      if (std::string_view(table[i].text) == text) entry = &table[i];
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->pattern, pattern);
  }
  // Letters, then digits, then the signs; the last is u umlaut.
  EXPECT_STREQ(table[0].text, "A");
  EXPECT_STREQ(table[26].text, "0");
  EXPECT_STREQ(table[36].text, "/");
  EXPECT_STREQ(table[kDecodingEntries - 1].text, "\x81");
}

TEST_F(MorseCodeTest, EveryEntryDecodesToItsText) {
  std::set<std::string> patterns;
  for (int i = 0; i < kDecodingEntries; ++i) {
    const MorseCode& code = DecodingTable()[i];
    SCOPED_TRACE(code.text);
    EXPECT_TRUE(patterns.insert(code.pattern).second) << "pattern twice";
    std::string letter = std::string(code.pattern) + "/";
    EXPECT_EQ(Decode(letter), code.text);
  }
}

TEST_F(MorseCodeTest, DecodesKeyedLetters) {
  struct {
    const char* events;
    bool wantSpace;
    const char* text;
  } const cases[] = {
      {".-/", false, "A"},
      {"..--/", false, "\x81"},
      {".-.-/", false, "\x84"},
      {"...-.-/", false, "\x02"},
      {".....", false, "5"},
      {"..--./", false, "*"},     // only the beginning of "?"
      {"-----./", false, "*"},    // leads nowhere
      {"-----.-./", false, "*"},  // and stays nowhere
      {"....../", false, "\x01"},
      {"......../", false, "\x01"},
      {"......-/", false, "*"},
      {"--.-.../", false, "QS"},
      {"-.-.--.-/", false, "CQ"},
      {" .-/", true, " A"},
      {" .-/", false, "A"},
      {".- -/", true, " W"},  // a WordGap inside the letter still counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    std::string events = c.events;
    if (events.back() != '/') events += '/';
    EXPECT_EQ(Decode(events, c.wantSpace), c.text);
    EXPECT_EQ(PendingEvents(), 0);
  }
}

TEST_F(MorseCodeTest, LetterEndAloneLeavesTheTextAsItWas) {
  Queue("/");
  ShortString text = "K";
  ReadKeyedText(text, true);
  EXPECT_EQ(text, "K");
}

TEST_F(MorseCodeTest, WordGapAfterALetterOpensTheNextWord) {
  Queue(".-/ -/");
  EXPECT_EQ(Decode("", true), "A");
  EXPECT_EQ(PendingEvents(), 3);
  EXPECT_EQ(Decode("", true), " T");
}

TEST_F(MorseCodeTest, TreeShape) {
  MorseNode* root = MorseRoot();
  EXPECT_EQ(root->dotLabel, "");
  EXPECT_EQ(root->dashLabel, "");
  EXPECT_EQ(root->dotChild->dotLabel, "E");
  EXPECT_EQ(root->dotChild->dashLabel, "*");  // never read for a dot node
  MorseNode* error = ErrorNode();
  EXPECT_EQ(error->dotChild, error);
  EXPECT_EQ(error->dashChild, error);
  EXPECT_EQ(error->dotLabel, "*");
  BuildMorseTree();  // a second build changes nothing
  EXPECT_EQ(MorseRoot(), root);
}

TEST_F(MorseCodeTest, AddCodeSkipsOtherCharactersAndCutsTheText) {
  AddCode("LONGER THAN TEN", "--.-- ");  // ends in neither: no label
  AddCode("LONGER THAN TEN", "--.-x-");
  MorseNode* node = MorseRoot()->dashChild->dashChild->dotChild->dashChild;
  ASSERT_NE(node->dashChild, nullptr);
  EXPECT_EQ(node->dashChild->dashLabel, "LONGER THA");
  AddCode("NOTHING", "");
  EXPECT_EQ(MorseRoot()->dotLabel, "");
}

TEST_F(MorseCodeTest, PatternsToSend) {
  struct {
    char c;
    const char* pattern;
  } const cases[] = {
      {'A', ".-"},        {'Z', "--.."},   {'0', "-----"},  {'9', "----."},
      {'(', "-.--."},     {')', "-.--.-"}, {'*', ".----."}, {'\'', ".----."},
      {'/', "-..-."},     {';', "..--.."}, {'<', "..--.."}, {'>', "..--.."},
      {'@', "..--.."},    {'?', "..--.."}, {'=', "-...-"},  {'\x82', "..--.."},
      {'!', "..--.."},    {' ', "..--.."}, {'a', "..--.."}, {'[', "..--.."},
      {'\x01', "..--.."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(PatternFor(c.c), c.pattern);
  }
}

TEST_F(MorseCodeTest, SendAndReceiveAgree) {
  // Every character that has a code of its own is sent as it decodes.
  for (int i = 0; i < kDecodingEntries; ++i) {
    const MorseCode& code = DecodingTable()[i];
    std::string_view text = code.text;
    if (text.size() != 1 || text[0] < '\'' || text[0] > 'Z') continue;
    SCOPED_TRACE(code.text);
    EXPECT_EQ(PatternFor(text[0]), code.pattern);
  }
}

TEST(ReadKeyedCharTest, ReadsALetterKeyedOnThePaddle) {
  KeyerRig rig;
  BuildMorseTree();
  // K: a dash in 100; the dot touched as it ends is remembered and follows
  // in 168; the dash held through that dot follows in 202.
  rig.HoldDash(100, 100);
  rig.HoldDot(151, 151);
  rig.HoldDash(169, 186);
  EXPECT_EQ(ReadKeyedChar(), "K");
  EXPECT_EQ(rig.sim.Now(), 287u);  // the LetterEnd
}

// The break key ends the program at once wherever the reader waits, and
// its flag is taken.
TEST(ReadKeyedCharTest, BreakKeyEndsTheWaitAtOnce) {
  struct Case {
    const char* where;
    uint64_t dotAt;   // a dot keyed then (E), or 0
    int lettersRead;  // before the wait that the break ends
    uint64_t breakAt;
  };
  const Case cases[] = {
      {"without input", 0, 0, 50},
      {"inside a letter", 10, 0, 20},  // its letter is still open at 20
      // The second read takes E's WordGap, queued long before 300, then
      // waits for the next letter.
      {"between letters", 10, 1, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    KeyerRig rig;
    BuildMorseTree();
    if (c.dotAt != 0) rig.HoldDot(c.dotAt, c.dotAt);
    rig.OnTick([&](uint64_t tick) {
      if (tick == c.breakAt) rig.sim.PressBreak();
    });
    bool returned = false;
    int code = rig.sim.Run([&] {
      for (int i = 0; i < c.lettersRead; ++i) EXPECT_EQ(ReadKeyedChar(), "E");
      ReadKeyedChar();
      returned = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(rig.sim.ended());
    EXPECT_EQ(rig.sim.Now(), c.breakAt);
    EXPECT_FALSE(rig.sim.BreakFlag());
  }
}

}  // namespace
}  // namespace paxmere
