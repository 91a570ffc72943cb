#include "app/practice/keying_practice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/records/history_file.h"
#include "app/settings/file_bounds.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "console/text_format.h"
#include "dialogs/keyed_screen_testutil.h"
#include "platform/sim/failing_files_testutil.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// Keying practice at 100 a minute (dot 17 ticks), keyed by the screen's
// steady hand: "PARIS PARIS" and SK.
class KeyingPracticeTest : public testing::Test {
 protected:
  static constexpr int kDot = 17;
  static constexpr const char* kParis[] = {".--.", ".-", ".-.", "..", "..."};

  void SetUp() override {
    // The fist report is the extended trainer's.
    settings.extended = true;
    settings.keyerSpeed = 100;
    ApplyPaddleSettings(settings);
    screen.sim.SetLocalTime({2026, 12, 22, 10, 30});
  }

  // Begins a pass and keys it; the tone changes of the pass are in
  // keyedTones once SK is keyed.
  void KeyParisTwiceAndSk() {
    screen.Type("1");
    screen.Look([this] { screen.sim.ClearRecords(); });
    for (int word = 0; word < 2; ++word) {
      // The keyer posts its word gap 85 ticks after the last mark, which
      // a pause of 83 past the letter's end outlasts: a gap of 7 dots.
      if (word > 0) screen.Pause(83);
      for (const char* letter : kParis) screen.KeyPattern(letter);
    }
    screen.KeyPattern("...-.-");
    screen.Look([this] {
      const auto& tones = screen.sim.tones();
      // The marks keyed; the report's prompt may have begun after them.
      keyedTones.assign(tones.begin(), tones.begin() + 2 * (28 + 6));
    });
  }

  // Keys anything for the report (or a message box) once the keyer has
  // fallen idle after what came before, and rests until it is idle again:
  // the box empties the queue before its prompt and after the key.
  void Acknowledge() {
    screen.Pause(100);
    screen.Type("E");
    screen.Pause(100);
  }

  // The row of the message after the report of a practice of PARIS
  // twice, once the practice is over.
  std::string SaidAfterTheReport() {
    KeyParisTwiceAndSk();
    std::string said;
    Acknowledge();  // the report
    screen.Look([&] { said = screen.Text(1, 16, 80); });
    Acknowledge();
    screen.Type("8");
    KeyingPractice(settings);
    return said;
  }

  // Once the report shows: its rows inside the frame (rows 6 to 15), and
  // whether both frame lines are whole beside them.
  void LookAtReport() {
    screen.Look([this] {
      reportRows.clear();
      frameWhole = true;
      for (int row = 6; row <= 15; ++row) {
        reportRows.push_back(screen.Text(16, row, 50));
        frameWhole = frameWhole && screen.Char(15, row) == 0xBA &&
                     screen.Char(66, row) == 0xBA;
      }
    });
  }

  KeyedScreen screen;
  Settings settings;
  std::vector<ToneChange> keyedTones;
  std::vector<std::string> reportRows;
  bool frameWhole = false;
};

// The figures on the screen and in the history agree with the tones the
// keyer sounded.
TEST_F(KeyingPracticeTest, ReportsTheFistOfAPassAtSk) {
  settings.fistReport = true;
  KeyParisTwiceAndSk();
  LookAtReport();
  Acknowledge();
  screen.Type("8");  // leaves the practice
  KeyingPractice(settings);
  ASSERT_TRUE(screen.AllKeyed());
  ASSERT_EQ(keyedTones.size(), 68u);

  // The marks and the silences before them, from the tones alone.
  struct Mark {
    int on, off;
  };
  std::vector<Mark> marks;
  for (size_t i = 0; i < keyedTones.size(); i += 2) {
    marks.push_back({int(keyedTones[i].tick), int(keyedTones[i + 1].tick)});
  }
  double dots = 0, dashes = 0, spaces = 0, letterGaps = 0;
  int dotCount = 0, dashCount = 0, spaceCount = 0, letterGapCount = 0;
  double wordGap = 0;
  size_t m = 0;
  for (int word = 0; word < 2; ++word) {
    for (int l = 0; l < 5; ++l) {
      for (const char* e = kParis[l]; *e != '\0'; ++e, ++m) {
        int length = marks[m].off - marks[m].on;
        (*e == '.' ? dots : dashes) += length;
        ++(*e == '.' ? dotCount : dashCount);
        if (m == 0) continue;
        int silence = marks[m].on - marks[m - 1].off;
        if (e != kParis[l]) {
          spaces += silence;
          ++spaceCount;
        } else if (l > 0) {
          letterGaps += silence;
          ++letterGapCount;
        } else {
          wordGap = silence;
        }
      }
    }
  }
  double seconds = (marks[m].on - marks[0].on) * 3414e-6;
  double cpm = 10 * 60 / seconds;
  double ratio = (dashes / dashCount) / (dots / dotCount);
  double weighting =
      100 * (dots / dotCount) / (dots / dotCount + spaces / spaceCount);
  double letterSpacing = letterGaps / letterGapCount / kDot;
  double wordSpacing = wordGap / kDot;
  EXPECT_EQ(wordGap, 7 * kDot);

  auto row = [](std::string label, std::string keyed, std::string set) {
    label.resize(31, ' ');
    return label + std::string(9 - keyed.size(), ' ') + keyed +
           std::string(9 - set.size(), ' ') + set + " ";
  };
  std::vector<std::string> expected = {
      row("", "Keyed", "Set"),
      row(" Characters a minute", RealToText(cpm, 0).str(), "100"),
      row(" Dash-dot ratio", RealToText(ratio, 2).str(), "3.00"),
      row(" Weighting", RealToText(weighting, 0).str() + " %", "50 %"),
      row(" Letter spacing (dots)", RealToText(letterSpacing, 1).str(), "3.0"),
      row(" Word spacing (dots)", RealToText(wordSpacing, 1).str(), "7.0"),
      row(" Spread of dots", "0 %", ""),
      row(" Spread of dashes", "0 %", ""),
      std::string(50, ' '),
      std::string(19, ' ') + "Key anything" + std::string(19, ' '),
  };
  EXPECT_EQ(reportRows, expected);
  EXPECT_TRUE(frameWhole);
  EXPECT_EQ(RealToText(ratio, 2), "3.00") << "the keyer's own ratio";

  std::vector<HistoryEntry> history = ReadHistory();
  ASSERT_EQ(history.size(), 1u);
  const HistoryEntry& run = history[0];
  EXPECT_EQ(run.when, (LocalTime{2026, 12, 22, 10, 30}));
  EXPECT_EQ(run.kind, HistoryKind::Keying);
  EXPECT_EQ(run.Number("speed"), 100);
  EXPECT_EQ(run.Number("dashratio"), 3000);
  EXPECT_EQ(run.Number("gapratio"), 1000);
  EXPECT_EQ(run.Number("letters"), 10);
  EXPECT_EQ(*run.Field("seconds"), RealToText(seconds, 0).str());
  EXPECT_EQ(*run.Field("cpm"), RealToText(cpm, 0).str());
  EXPECT_EQ(*run.Field("ratio"), "3.00");
  EXPECT_EQ(*run.Field("weight"), "50");
  EXPECT_EQ(*run.Field("letterspacing"), RealToText(letterSpacing, 1).str());
  EXPECT_EQ(*run.Field("wordspacing"), RealToText(wordSpacing, 1).str());
  EXPECT_EQ(*run.Field("dotspread"), "0");
  EXPECT_EQ(*run.Field("dashspread"), "0");
}

TEST_F(KeyingPracticeTest, WithoutTheSettingSkGoesStraightBack) {
  KeyParisTwiceAndSk();
  bool menuBack = false;
  screen.Look([&] {
    menuBack = screen.Text(9, 6, 7) == "1 Begin";
    EXPECT_EQ(screen.Text(16, 6, 50).find("Fist report"), std::string::npos);
  });
  screen.Type("8");
  KeyingPractice(settings);
  EXPECT_TRUE(menuBack);
  EXPECT_FALSE(screen.sim.memoryFiles().Has(kHistoryFileName));
}

// The last item, A, switches the report on and off; the menu, a row
// longer for it, opens higher, so that the practice's footer stays in
// sight.
TEST_F(KeyingPracticeTest, MenuItemSwitchesTheReport) {
  std::vector<std::string> shown;
  auto look = [&] {
    shown.push_back(screen.Text(9, 15, 35));
    shown.push_back(screen.Text(3, 19, 45));
  };
  screen.Look(look);
  screen.Type("A");
  screen.Look(look);
  screen.Type("A");
  screen.Look(look);
  screen.Type("8");
  KeyingPractice(settings);
  std::string footer = "\272" + std::string(15, ' ') + "Key SK to exit" +
                       std::string(14, ' ') + "\272";
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "A Fist report              Disabled", footer,
                       "A Fist report               Enabled", footer,
                       "A Fist report              Disabled", footer}));
}

// The longest labels in every language stay inside the frame, and the
// footer is the language's.
TEST_F(KeyingPracticeTest, ReportFitsInEveryLanguage) {
  const char* footers[] = {"Key anything", "Manipulez", "Morsen Sie!"};
  for (uint8_t lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(int(lang));
    SelectLanguage(lang);
    settings.fistReport = true;
    KeyParisTwiceAndSk();
    LookAtReport();
    Acknowledge();
    screen.Type("8");
    KeyingPractice(settings);
    EXPECT_TRUE(frameWhole);
    ASSERT_EQ(reportRows.size(), 10u);
    for (int i = 1; i <= 7; ++i) {
      EXPECT_NE(reportRows[i][1], ' ') << "a label on row " << i;
      EXPECT_EQ(reportRows[i][30], ' ') << "a blank before the values";
    }
    EXPECT_NE(reportRows[9].find(footers[lang]), std::string::npos);
  }
  SelectLanguage(0);
}

TEST_F(KeyingPracticeTest, HistoryThatCannotBeWrittenIsSaid) {
  settings.fistReport = true;
  FailingFiles failing(&screen.sim);
  failing.FailWrites(true);
  std::string said = SaidAfterTheReport();
  EXPECT_NE(said.find("Not saved in PAXMERE.HST: No space left on device"),
            std::string::npos)
      << said;
}

// A history the trainer can no longer read whole is not added to, and
// the message says why.
TEST_F(KeyingPracticeTest, HistoryTooLargeIsSaidWithItsReason) {
  settings.fistReport = true;
  screen.sim.memoryFiles().Put(kHistoryFileName,
                               std::string(kMaxHistoryBytes, '\n'));
  std::string said = SaidAfterTheReport();
  EXPECT_NE(said.find("Not saved in PAXMERE.HST: File too large"),
            std::string::npos)
      << said;
  EXPECT_EQ(screen.sim.memoryFiles().Get(kHistoryFileName).size(),
            kMaxHistoryBytes);
}

}  // namespace
}  // namespace paxmere
