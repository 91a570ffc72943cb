// The hand decoder fed with the sender's own fists: the marks and spaces
// the sender plays for a bug and a straight key, good and poor, at several
// speeds and seeds, decoded back into the text through the character
// reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "keyer/event_queue.h"
#include "keyer/hand_decoder.h"
#include "keyer/keyer.h"
#include "keyer/keyer_testutil.h"
#include "morse/morse_code.h"
#include "morse/morse_testutil.h"
#include "morse/sender.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

const char kText[] =
    "CQ CQ DE DL1ABC/P = THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG "
    "1234567890 ?";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct Segment {
  int16_t speed;
  FistStyle style;
  std::string text;
};

std::string FistName(FistStyle style) {
  const char* names[] = {"electronic", "bug", "good straight", "poor straight"};
  return names[static_cast<int>(style)];
}

class HandFistTest : public testing::Test {
 protected:
  HandFistTest() { ResetMorseModules(); }

  // The keyer's dot at this speed setting.
  static uint16_t KeyerDot(int16_t speed) {
    ApplyKeyerSettings(speed, 600, 3000, 1000);
    return KeyerSnapshot().dotTicks;
  }

  // Plays the segments one after the other, each with a word gap at its
  // end, and returns the marks and spaces in ticks from the first mark.
  std::vector<uint32_t> Play(const std::vector<Segment>& segments,
                             uint32_t seed) {
    sim.SetSeed(seed);
    sim.ClearRecords();
    for (const Segment& s : segments) {
      SetSenderStyle(s.speed, 600, s.style);
      SendText(ShortString(s.text + " "), true);
    }
    std::vector<uint32_t> runs;
    const auto& tones = sim.tones();
    for (size_t i = 1; i < tones.size(); ++i) {
      runs.push_back(static_cast<uint32_t>(tones[i].tick - tones[i - 1].tick));
    }
    return runs;
  }

  // Feeds the runs to a decoder tick by tick, started from a dot of
  // dotTicks, and reads back what the reader makes of its events.
  std::string Decode(const std::vector<uint32_t>& runs, uint16_t dotTicks) {
    RecordedEvents sink;
    HandDecoder decoder(&sink, dotTicks);
    for (size_t i = 0; i < runs.size(); ++i) {
      for (uint32_t t = 0; t < runs[i]; ++t) decoder.Tick(i % 2 == 0);
    }
    for (int t = 0; t < 20 * dotTicks; ++t) decoder.Tick(false);
    return Read(sink.events);
  }

  // The letters through ReadKeyedText, as keying practice reads them: a
  // letter's events at a time, so the queue never overflows.
  static std::string Read(const std::vector<KeyerEvent>& events) {
    std::string text;
    size_t begin = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i] != LetterEnd) continue;
      {
        TickExclusion exclusion;
        for (size_t j = begin; j <= i; ++j) PostEvent(events[j]);
      }
      ShortString letter;
      ReadKeyedText(letter, true);
      text += letter.str();
      begin = i + 1;
    }
    return text;
  }

  KeyerRig rig;
  SimPlatform& sim = rig.sim;
};

// The characters of got that differ from want: substitutions, insertions
// and deletions (the edit distance).
int Misread(const std::string& got, const std::string& want) {
  std::vector<int> row(want.size() + 1);
  for (size_t j = 0; j <= want.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= got.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= want.size(); ++j) {
      int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (got[i - 1] == want[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[want.size()];
}

// The last n words of text.
std::string LastWords(const std::string& text, size_t n) {
  std::vector<std::string> words = Words(text);
  std::string last;
  for (size_t i = words.size() - std::min(n, words.size()); i < words.size();
       ++i) {
    last += (last.empty() ? "" : " ") + words[i];
  }
  return last;
}

constexpr FistStyle kEvenFists[] = {FistStyle::Electronic, FistStyle::Bug,
                                    FistStyle::StraightGood};
constexpr int16_t kSpeeds[] = {40, 60, 100, 160, 250, 350};
constexpr uint32_t kSeeds[] = {1, 2, 3};

TEST_F(HandFistTest, DecodesWholeTextsOfEveryFist) {
  for (FistStyle style : kEvenFists) {
    for (int16_t speed : kSpeeds) {
      for (uint32_t seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << FistName(style) << " at " << speed
                                        << ", seed " << seed);
        std::vector<uint32_t> runs = Play({{speed, style, kText}}, seed);
        EXPECT_EQ(Decode(runs, KeyerDot(speed)), kText);
      }
    }
  }
}

// A poor fist stretches or shortens every mark and gap by up to 40 %, so
// that its longest dots and shortest dashes (and its longest element gaps
// and shortest letter gaps) lie barely apart: now and then a letter is
// misread, one in fifty at most, and never a text.
TEST_F(HandFistTest, ReadsAPoorFistAlmostWhole) {
  const std::string text = kText;
  int misread = 0, sent = 0;
  for (int16_t speed : kSpeeds) {
    for (uint32_t seed : {1, 2, 3, 4, 5}) {
      SCOPED_TRACE(testing::Message() << "at " << speed << ", seed " << seed);
      std::vector<uint32_t> runs =
          Play({{speed, FistStyle::StraightPoor, text}}, seed);
      int wrong = Misread(Decode(runs, KeyerDot(speed)), text);
      EXPECT_LE(wrong, 6);
      misread += wrong;
      sent += static_cast<int>(text.size());
    }
  }
  EXPECT_LE(misread * 100, 2 * sent) << misread << " of " << sent;
}

// The hand changes speed between sentences; within the first word of each
// the decoder has followed it, whatever its keyer setting says.
TEST_F(HandFistTest, FollowsTheHandsSpeed) {
  const std::vector<std::pair<int16_t, std::string>> sentences = {
      {100, "CQ CQ DE DL1ABC/P"},
      {150, "THE QUICK BROWN FOX"},
      {70, "JUMPS OVER THE LAZY DOG"},
      {140, "PARIS PARIS PARIS 1234567890"},
  };
  for (FistStyle style : {FistStyle::Bug, FistStyle::StraightGood}) {
    for (uint32_t seed : kSeeds) {
      SCOPED_TRACE(testing::Message() << FistName(style) << ", seed " << seed);
      for (size_t i = 0; i < sentences.size(); ++i) {
        std::vector<Segment> segments;
        for (size_t j = 0; j <= i; ++j) {
          segments.push_back({sentences[j].first, style, sentences[j].second});
        }
        std::string decoded = Decode(Play(segments, seed), KeyerDot(100));
        // The words of the last sentence after its first.
        size_t words = Words(sentences[i].second).size() - 1;
        EXPECT_EQ(LastWords(decoded, words),
                  LastWords(sentences[i].second, words))
            << decoded;
      }
    }
  }
  // A hand far off the keyer's setting is followed within a few words.
  for (FistStyle style : {FistStyle::Bug, FistStyle::StraightGood}) {
    for (int16_t speed : {40, 60, 160, 250}) {
      SCOPED_TRACE(testing::Message() << FistName(style) << " at " << speed);
      std::string decoded =
          Decode(Play({{speed, style, kText}}, 1), KeyerDot(100));
      EXPECT_EQ(LastWords(decoded, 13), LastWords(kText, 13)) << decoded;
    }
  }
}

}  // namespace
}  // namespace paxmere
