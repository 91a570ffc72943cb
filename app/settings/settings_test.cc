#include "app/settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/file_bounds.h"
#include "app/settings/sim_machine_testutil.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/sim/failing_files_testutil.h"
#include "platform/sim/sim_platform.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// The 29 values of a file written with every setting at its default.
const std::vector<std::string> kDefaultValues = {
    "120",  "800",  "3000",    "1000", "150", "800", "",     "1",
    "3000", "1000", "50",      "100",  "250", "200", "1000", "3",
    "30",   "10",   "30",      "30",   "60",  "30",  "10",   "0",
    "0",    "1",    "PAXMERE", "0",    "0"};

// Line numbers of the file (1-based) for the values the cases change.
constexpr int kKeyerPitchLine = 5;
constexpr int kReadingFileLine = 10;
constexpr int kDrillMinutesLine = 19;
constexpr int kFistMix1Line = 20;
constexpr int kInvertedLine = 28;
constexpr int kMemoryLine = 29;
constexpr int kColoursLine = 31;
constexpr int kLanguageLine = 32;

class SettingsTest : public ::testing::Test {
 protected:
  void Load(bool defaultsOnly) {
    LoadSettings(settings, configFileName, defaultsOnly);
  }
  bool Save(std::string* reason = nullptr) {
    return SaveSettings(settings, configFileName, reason);
  }

  // Header lines, then values as lines 4 on, CR LF after each.
  static std::string FileOf(const std::vector<std::string>& values) {
    std::string text = "head 1\r\nhead 2\r\nhead 3\r\n";
    for (const std::string& v : values) text += v + "\r\n";
    return text;
  }
  // The default values with line number line set to value.
  static std::vector<std::string> DefaultsWith(int line,
                                               const std::string& value) {
    std::vector<std::string> values = kDefaultValues;
    values[line - 4] = value;
    return values;
  }
  void WriteConfig(const std::string& text) {
    machine_.files().Put(configFileName.str(), text);
  }
  std::string ReadConfig() {
    return machine_.files().Get(configFileName.str());
  }
  // The value lines of the file, after its three header lines, whatever
  // they say.
  std::vector<std::string> ReadValues() {
    std::istringstream text(ReadConfig());
    std::vector<std::string> values;
    int number = 0;
    for (std::string line; std::getline(text, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (number >= 3) values.push_back(line);
    }
    return values;
  }

  // Loads a file of the default values followed by later (lines 33 on),
  // then saves it again: the lines after 32 as written back.
  std::vector<std::string> LoadAndSaveLater(
      const std::vector<std::string>& later) {
    std::vector<std::string> values = kDefaultValues;
    values.insert(values.end(), later.begin(), later.end());
    WriteConfig(FileOf(values));
    settings = Settings();
    SetKeyerDefaults();
    Load(false);
    Settings loaded = settings;
    EXPECT_TRUE(Save());
    std::vector<std::string> written = ReadValues();
    settings = loaded;
    EXPECT_GE(written.size(), kDefaultValues.size());
    if (written.size() < kDefaultValues.size()) return {};
    EXPECT_TRUE(std::equal(kDefaultValues.begin(), kDefaultValues.end(),
                           written.begin()));
    return {written.begin() + kDefaultValues.size(), written.end()};
  }

  SimMachine machine_;
  SimPlatform& sim_ = machine_.sim();
  // The trainer's, as a run starts with them.
  Settings settings;
  ShortString configFileName = "TRAIN.CFG";
};

TEST_F(SettingsTest, SavesThirtyTwoLinesInFileOrder) {
  ASSERT_TRUE(Save());
  EXPECT_EQ(ReadValues(), kDefaultValues);
  std::string text = ReadConfig();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 32);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 32);
}

// The effective speeds, on lines after the 32 that every configuration
// has: a file without them reads with both off, and they are written only
// up to the last one that is not off.
TEST_F(SettingsTest, EffectiveSpeedsAreTrailingLines) {
  ASSERT_TRUE(Save());
  std::string without = ReadConfig();
  struct Case {
    int16_t reading, drill;
    std::string lines;
  } cases[] = {
      {0, 0, ""},
      // After line 33, the keyer mode.
      {60, 0, "0\r\n60\r\n"},
      {0, 45, "0\r\n0\r\n45\r\n"},
      {60, 45, "0\r\n60\r\n45\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    settings.readingEffectiveSpeed = c.reading;
    settings.drillEffectiveSpeed = c.drill;
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadConfig(), without + c.lines);
    settings = Settings();
    Load(false);
    EXPECT_EQ(settings.readingEffectiveSpeed, c.reading);
    EXPECT_EQ(settings.drillEffectiveSpeed, c.drill);
  }
  WriteConfig(without + "0\r\n60\r\n900\r\n");  // beyond the drill's editor
  Load(false);
  EXPECT_EQ(settings.readingEffectiveSpeed, 60);
  EXPECT_EQ(settings.drillEffectiveSpeed, kDrillEffectiveSpeedRange.max);
}

TEST_F(SettingsTest, RoundTripGivesBackEverySetting) {
  Settings changed;
  changed.keyerSpeed = 200;
  changed.keyerPitch = 1500;
  changed.dashDotRatio = 4500;
  changed.gapDotRatio = 300;
  changed.readingSpeed = 30;
  changed.readingPitch = 1200;
  changed.readingFile = "";
  changed.readingMinutes = 60;
  changed.callDelay = 5000;
  changed.patience = 500;
  changed.lowestSpeed = 60;
  changed.category1HighestSpeed = 90;
  changed.highestSpeed = 240;
  changed.lowestPitch = 300;
  changed.highestPitch = 1400;
  changed.drillMinutes = 7;
  int percent = 1;
  for (auto& category : changed.fistMix) {
    for (int16_t& p : category) p = static_cast<int16_t>(percent++);
  }
  changed.qsoFile = "My calls";
  changed.useColours = true;
  changed.readingEffectiveSpeed = 80;
  changed.drillEffectiveSpeed = 45;
  settings = changed;
  ToggleInverted();
  ToggleMemory();
  SelectLanguage(2);
  ASSERT_TRUE(Save());

  settings = Settings();
  SetKeyerDefaults();
  SelectLanguage(0);
  Load(false);
  EXPECT_EQ(settings, changed);
  EXPECT_TRUE(KeyerInverted());
  EXPECT_FALSE(KeyerMemory());
  EXPECT_EQ(language, 2);
  EXPECT_EQ(Message(msgBegin), "Anfangen");

  // The same file read on a monochrome screen: no colours.
  sim_.SetStartMode(7);
  Load(false);
  changed.useColours = false;
  EXPECT_EQ(settings, changed);
}

// From the first value that cannot be read on, every value is a default.
TEST_F(SettingsTest, FirstUnreadableValueAndAllLaterOnesTakeDefaults) {
  struct Case {
    const char* name;
    int line;
    const char* text;
  };
  const Case cases[] = {
      {"letters", kKeyerPitchLine, "abc"},
      {"a sign alone", kDrillMinutesLine, "-"},
      {"half a number", kFistMix1Line, "3x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every value before the bad one is changed, every one after it too.
    std::vector<std::string> values = {
        "130",  "900", "3500",  "1100", "160", "700", "STORY", "5",
        "2000", "800", "60",    "110",  "200", "300", "900",   "4",
        "25",   "25",  "25",    "25",   "50",  "50",  "0",     "0",
        "1",    "0",   "OTHER", "1",    "1"};
    values[c.line - 4] = c.text;
    WriteConfig(FileOf(values));
    settings = Settings();
    SetKeyerDefaults();
    SelectLanguage(0);
    Load(false);
    // What was taken shows in the file saved from it, switches included.
    std::vector<std::string> expected = kDefaultValues;
    std::copy(values.begin(), values.begin() + (c.line - 4), expected.begin());
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadValues(), expected);
  }
}

TEST_F(SettingsTest, ShortFilesGiveDefaultsForWhatIsMissing) {
  // Only the header lines.
  WriteConfig("a\r\nb\r\nc\r\n");
  settings.keyerSpeed = 1;
  Load(false);
  EXPECT_EQ(settings, Settings());

  // Fewer than three header lines: nothing is read at all.
  WriteConfig("a\r\nb\r\n");
  settings.keyerSpeed = 1;
  Load(false);
  EXPECT_EQ(settings, Settings());

  // The language line missing; the one before it ends without CR LF.
  std::vector<std::string> values = DefaultsWith(kInvertedLine, "1");
  values[kColoursLine - 4] = "1";
  std::string text = FileOf(values);
  text.erase(text.rfind("0\r\n"));
  text.pop_back();
  text.pop_back();
  WriteConfig(text);
  SelectLanguage(1);
  Load(false);
  EXPECT_TRUE(KeyerInverted());
  EXPECT_TRUE(settings.useColours);
  EXPECT_EQ(language, 0);
}

// A value the editors could not have produced is brought into the range
// they hold it to, as if it had been keyed there; one the editors would
// take stays as it is.
TEST_F(SettingsTest, ValuesOutsideTheEditorsRangesAreBroughtIntoThem) {
  using Lines = std::vector<std::pair<int, std::string>>;
  struct Case {
    Lines given;
    Lines taken;
  };
  const Case cases[] = {
      {{{4, "879"}}, {{4, "350"}}},  // keyer speed: a dot of one tick
      {{{4, "0"}}, {{4, "40"}}},
      {{{5, "-5"}}, {{5, "200"}}},  // keyer pitch
      {{{6, "32767"}}, {{6, "6000"}}},
      {{{7, "299"}}, {{7, "300"}}},  // space ratio
      {{{8, "351"}}, {{8, "350"}}},  // reading speed
      {{{9, "1501"}}, {{9, "1500"}}},
      {{{11, "0"}}, {{11, "1"}}},        // reading minutes
      {{{12, "999"}}, {{12, "1000"}}},   // delay between calls
      {{{13, "3001"}}, {{13, "3000"}}},  // patience
      {{{14, "-100"}}, {{14, "50"}}},    // lowest station speed
      {{{15, "10"}}, {{15, "50"}}},      // category 1 highest speed
      {{{15, "251"}}, {{15, "250"}}},
      {{{16, "251"}}, {{16, "250"}}},
      {{{17, "100"}}, {{17, "200"}}},  // lowest pitch
      {{{18, "2000"}}, {{18, "1500"}}},
      {{{19, "0"}}, {{19, "1"}}},  // drill minutes
      {{{19, "61"}}, {{19, "60"}}},
      {{{20, "-1"}, {27, "101"}}, {{20, "0"}, {27, "100"}}},  // fist mix
      // Beyond 16 bits: as far beyond the range as any other.
      {{{4, "100000"}}, {{4, "350"}}},
      {{{5, "-40000"}}, {{5, "200"}}},
      {{{20, "40000"}}, {{20, "100"}}},
      {{{18, "+123456789012345678901234567890"}}, {{18, "1500"}}},
      // The highest speed and pitch are at least the lowest ones.
      {{{14, "200"}, {16, "100"}}, {{14, "200"}, {16, "200"}}},
      {{{17, "900"}, {18, "300"}}, {{17, "900"}, {18, "900"}}},
      // In range for the editors: kept, also where the menus would leave
      // category 1 beyond the speed range or the fist mix not adding up.
      {{{4, "40"}, {11, "60"}, {15, "250"}, {16, "120"}, {20, "90"}},
       {{4, "40"}, {11, "60"}, {15, "250"}, {16, "120"}, {20, "90"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> given = kDefaultValues;
    std::vector<std::string> taken = kDefaultValues;
    std::string trace;
    for (const auto& [line, text] : c.given) {
      given[line - 4] = text;
      trace += std::to_string(line) + ": " + text + " ";
    }
    for (const auto& [line, text] : c.taken) taken[line - 4] = text;
    SCOPED_TRACE(trace);
    WriteConfig(FileOf(given));
    Load(false);
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadValues(), taken);
  }
}

TEST_F(SettingsTest, SwitchesAndLanguageAreApplied) {
  struct Case {
    int line;
    const char* text;
    bool inverted, memory, colours;
    int language;
  };
  const Case cases[] = {
      {kInvertedLine, "1", true, true, false, 0},
      {kInvertedLine, "2", false, true, false, 0},  // only 1 is true
      {kMemoryLine, "0", false, false, false, 0},
      {kColoursLine, "1", false, true, true, 0},
      {kLanguageLine, "1", false, true, false, 1},
      {kLanguageLine, "7", false, true, false, 7},
      {kLanguageLine, "256", false, true, false, 0},  // not a language byte
      {kReadingFileLine, "A TEXT  ", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    WriteConfig(FileOf(DefaultsWith(c.line, c.text)));
    SetKeyerDefaults();
    SelectLanguage(0);
    Load(false);
    EXPECT_EQ(KeyerInverted(), c.inverted);
    EXPECT_EQ(KeyerMemory(), c.memory);
    EXPECT_EQ(settings.useColours, c.colours);
    EXPECT_EQ(language, c.language);
    if (c.line == kReadingFileLine) {
      EXPECT_EQ(settings.readingFile, c.text);
    }
  }
}

// Line 36, the fist report, comes after the keyer mode and the effective
// speeds: a file without it reads with the report off, and one is
// written with it (and with the lines before it, whatever they hold) only
// when the report is on.
TEST_F(SettingsTest, LinesAfterThirtyTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> later;  // lines 33 on as the file has them
    bool report;
    int16_t keyerMode;
    std::vector<std::string> written;  // lines 33 on as saved again
  };
  const Case cases[] = {
      {"none", {}, false, 0, {}},
      {"report on", {"0", "0", "0", "1"}, true, 0, {"0", "0", "0", "1"}},
      {"report off", {"0", "0", "0", "0"}, false, 0, {}},
      {"only 1 is on", {"0", "0", "0", "2"}, false, 0, {}},
      {"a keyer mode too", {"4", "0", "0", "1"}, true, 4, {"4", "0", "0", "1"}},
      {"a line before unreadable", {"0", "x", "0", "1"}, false, 0, {}},
      {"the lines before alone", {"0", "0", "0"}, false, 0, {}},
      {"and lines no one knows",
       {"0", "0", "0", "1", "abc", "7"},
       true,
       0,
       {"0", "0", "0", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadAndSaveLater(c.later), c.written);
    EXPECT_EQ(settings.fistReport, c.report);
    Settings expected;
    expected.fistReport = c.report;
    expected.keyerMode = c.keyerMode;
    EXPECT_EQ(settings, expected) << "every other setting at its default";
  }
  settings.fistReport = true;
  Load(true);
  EXPECT_FALSE(settings.fistReport) << "Set default values turns it off";
}

// Each value is a line of its own: a blank line takes its default and
// the values after it stay on their lines, and a number too large for 16
// bits is brought within its setting's range like any other, whatever
// the line ends of the file.
TEST_F(SettingsTest, EveryLineIsOneValueBlankOrBeyond16Bits) {
  struct Case {
    const char* name;
    const char* line40;  // QRM, between lines that are not at defaults
    const char* written;
  };
  const Case cases[] = {
      {"a number", "50", "50"},
      {"beyond 16 bits", "100000", "100"},
      {"far beyond", "99999999999999999999999999", "100"},
      {"below", "-100000", "0"},
      {"blank", "", "0"},
      {"blanks alone", " \t ", "0"},
      {"blanks around", "  70\t", "70"},
      {"and a word after it", "60 percent", "60"},
  };
  const std::vector<std::string> before = {"0", "0", "0", "0", "0", "0", "0"};
  const std::vector<std::string> after = {"100", "1", "1", "1"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> later = before;
    later.push_back(c.line40);
    later.insert(later.end(), after.begin(), after.end());
    std::vector<std::string> written = before;
    written.push_back(c.written);
    written.insert(written.end(), after.begin(), after.end());
    EXPECT_EQ(LoadAndSaveLater(later), written);
  }

  // Among lines 4 to 32, in files of each kind of line end.
  std::vector<std::string> given = DefaultsWith(kKeyerPitchLine, "");
  given[kKeyerPitchLine + 1 - 4] = "3500";
  given[kLanguageLine - 4] = "1";
  std::vector<std::string> taken = DefaultsWith(kKeyerPitchLine + 1, "3500");
  taken[kLanguageLine - 4] = "1";
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    std::string text = "head 1\r\nhead 2\r\nhead 3\r\n";
    for (const std::string& v : given) text += v + end;
    WriteConfig(text);
    Load(false);
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadValues(), taken);
  }
  SelectLanguage(0);
}

// The band on lines 37 to 41: written only up to the last one that is
// not off, read back, and brought within the editors' ranges.
TEST_F(SettingsTest, BandConditionsAreTrailingLines) {
  struct Case {
    const char* name;
    std::vector<std::string> later;  // lines 33 on as the file has them
    Settings band;
    std::vector<std::string> written;
  };
  Settings noise;
  noise.qrn = 4;
  Settings spread;
  spread.pitchSpread = 100;
  Settings all;
  all.qrn = 10;
  all.qsbDepth = 50;
  all.qsbRate = 12;
  all.qrm = 100;
  all.pitchSpread = 500;
  const Case cases[] = {
      {"noise", {"0", "0", "0", "0", "4"}, noise, {"0", "0", "0", "0", "4"}},
      {"spread",
       {"0", "0", "0", "0", "0", "0", "0", "0", "100", "0"},
       spread,
       {"0", "0", "0", "0", "0", "0", "0", "0", "100"}},
      {"beyond the ranges",
       {"0", "0", "0", "0", "99", "50", "12", "300", "9999"},
       all,
       {"0", "0", "0", "0", "10", "50", "12", "100", "500"}},
      {"below them", {"0", "0", "0", "0", "-3", "-1"}, Settings(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadAndSaveLater(c.later), c.written);
    EXPECT_EQ(settings, c.band);
  }
}

// Line 42, the history switch, after the five lines of the band.
TEST_F(SettingsTest, HistorySwitchIsLine42) {
  const std::vector<std::string> zeros(9, "0");
  struct Case {
    const char* name;
    std::vector<std::string> later;  // lines 33 on as the file has them
    bool history;
    std::vector<std::string> written;  // lines 33 on as saved again
  };
  std::vector<std::string> on = zeros;
  on.push_back("1");
  std::vector<std::string> band = {"0", "0", "0", "0", "3",
                                   "0", "0", "0", "40"};
  std::vector<std::string> bandOn = band;
  bandOn.push_back("1");
  std::vector<std::string> only2 = zeros;
  only2.push_back("2");
  const Case cases[] = {
      {"none", {}, false, {}},
      {"on", on, true, on},
      {"only 1 is on", only2, false, {}},
      {"the band before it", band, false, band},
      {"the band before it, on", bandOn, true, bandOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadAndSaveLater(c.later), c.written);
    EXPECT_EQ(settings.history, c.history);
  }
  Load(true);
  EXPECT_FALSE(settings.history) << "Set default values turns it off";
  ASSERT_TRUE(Save());
  EXPECT_EQ(ReadValues(), kDefaultValues) << "and the band";
}

// Line 43, the detailed drill log, after the history switch: written,
// with the lines before it, only when it is on.
TEST_F(SettingsTest, DetailedLogOnLine43) {
  const std::vector<std::string> kOn = {"0", "0", "0", "0", "0", "0",
                                        "0", "0", "0", "0", "1"};
  struct Case {
    const char* name;
    std::vector<std::string> later;  // lines 33 on as the file has them
    bool detailed;
    std::vector<std::string> written;  // lines 33 on as saved again
  };
  const Case cases[] = {
      {"on", kOn, true, kOn},
      {"with the band and the history",
       {"0", "0", "0", "0", "5", "6", "7", "8", "9", "1", "1"},
       true,
       {"0", "0", "0", "0", "5", "6", "7", "8", "9", "1", "1"}},
      {"only 1 is on",
       {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2"},
       false,
       {}},
      {"a line before it unreadable",
       {"0", "0", "0", "0", "0", "x", "0", "0", "0", "0", "1"},
       false,
       {}},
      {"with the fist report",
       {"0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "1"},
       true,
       {"0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadAndSaveLater(c.later), c.written);
    EXPECT_EQ(settings.detailedLog, c.detailed);
  }
  settings.detailedLog = true;
  Load(true);
  EXPECT_FALSE(settings.detailedLog) << "Set default values turns it off";
}

// Lines 45 to 54, the course, after the extended switch: written, with
// the lines before them, up to the last one not at its default; a number
// beyond its menu's bounds is held within them; off, they act as their
// defaults but are kept.
TEST_F(SettingsTest, TheCourseOnLines45To54) {
  std::vector<std::string> before(11, "0");
  before.push_back("1");  // line 44
  struct Case {
    const char* name;
    std::vector<std::string> course;   // lines 45 on as the file has them
    std::vector<std::string> written;  // as saved again
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"the defaults", {"KOCH", "1", "100", "0", "5", "10", "90"}, {}},
      {"an order alone", {"licw"}, {"licw"}},
      {"a lesson alone", {"KOCH", "12"}, {"KOCH", "12"}},
      {"the pass mark alone",
       {"KOCH", "1", "100", "0", "5", "10", "75"},
       {"KOCH", "1", "100", "0", "5", "10", "75"}},
      {"held within their bounds",
       {"MINE", "0", "9999", "-5", "9", "0", "101", "0", "20000"},
       {"MINE", "1", "350", "0", "5", "1", "100", "0", "5000"}},
      {"instant recognition, only 1 on",
       {"KOCH", "1", "100", "0", "5", "10", "90", "2"},
       {}},
      {"a word list, words in place of groups",
       {"KOCH", "1", "100", "0", "0", "10", "90", "0", "1000", "TALK"},
       {"KOCH", "1", "100", "0", "0", "10", "90", "0", "1000", "TALK"}},
      {"instant recognition and its target",
       {"KOCH", "1", "100", "0", "5", "10", "90", "1", "50"},
       {"KOCH", "1", "100", "0", "5", "10", "90", "1", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> later = before;
    later.insert(later.end(), c.course.begin(), c.course.end());
    std::vector<std::string> written = before;
    written.insert(written.end(), c.written.begin(), c.written.end());
    EXPECT_EQ(LoadAndSaveLater(later), written);
  }
  LoadAndSaveLater({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                    "TWO", "7", "120", "60", "3", "20", "80"});
  EXPECT_EQ(settings.courseOrder.str(), "TWO");
  EXPECT_EQ(settings.courseLesson, 7);
  Settings acting = InEffect(settings);
  EXPECT_EQ(acting.courseOrder.str(), "KOCH");
  EXPECT_EQ(acting.courseLesson, 1);
  EXPECT_EQ(acting.courseSpeed, 100);
  EXPECT_EQ(acting.coursePassMark, 90);
  ASSERT_TRUE(Save());
  std::vector<std::string> saved = ReadValues();
  EXPECT_EQ(
      std::vector<std::string>(saved.end() - 7, saved.end()),
      (std::vector<std::string>{"TWO", "7", "120", "60", "3", "20", "80"}))
      << "kept as read with the switch off";
}

TEST_F(SettingsTest, UnknownLanguageKeepsTextsAndIsWrittenBack) {
  WriteConfig(FileOf(DefaultsWith(kLanguageLine, "7")));
  Load(false);
  EXPECT_EQ(Message(msgBegin), "Begin");
  ASSERT_TRUE(Save());
  std::string text = ReadConfig();
  EXPECT_EQ(text.substr(text.size() - 6), "0\r\n7\r\n");
}

// Line 33, the keyer mode, after the 32 lines every configuration has:
// the keyer runs it only while the extended switch is on, and a file
// without it, or a number that names no mode, gives the trainer's own
// keyer.
TEST_F(SettingsTest, KeyerModeComesFromLine33) {
  struct Case {
    std::vector<std::string> line33;  // none, or the line
    KeyerMode mode;
  };
  const Case cases[] = {
      {{}, KeyerMode::Standard},       {{"0"}, KeyerMode::Standard},
      {{"2"}, KeyerMode::IambicB},     {{"3"}, KeyerMode::Ultimatic},
      {{"5"}, KeyerMode::StraightKey}, {{"6"}, KeyerMode::Standard},
      {{"-1"}, KeyerMode::Standard},   {{"99999"}, KeyerMode::Standard},
      {{"abc"}, KeyerMode::Standard},  {{""}, KeyerMode::Standard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line33.empty() ? "no line 33" : c.line33[0]);
    std::vector<std::string> values = DefaultsWith(kLanguageLine, "2");
    values.insert(values.end(), c.line33.begin(), c.line33.end());
    WriteConfig(FileOf(values));
    SetKeyerMode(KeyerMode::Bug);
    Load(false);
    EXPECT_EQ(KeyerModeSetting(), KeyerMode::Standard) << "classic";
    SetExtended(settings, true);
    EXPECT_EQ(KeyerModeSetting(), c.mode);
    SetExtended(settings, false);
    EXPECT_EQ(KeyerModeSetting(), KeyerMode::Standard) << "classic again";
    EXPECT_EQ(language, 2) << "line 32 is read whatever follows it";
  }
  SelectLanguage(0);
}

// The mode is written on line 33 as the settings hold it, also while the
// classic keyer runs; the 32 lines before it are what they were.
TEST_F(SettingsTest, KeyerModeIsSavedOnLine33) {
  ASSERT_TRUE(Save());
  std::string without = ReadConfig();
  for (int number : {1, 2, 3, 4, 5, 9}) {
    SCOPED_TRACE(number);
    settings.keyerMode = static_cast<int16_t>(number);
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadConfig(), without + std::to_string(number) + "\r\n");
    settings.keyerMode = 0;
    Load(false);
    EXPECT_EQ(settings.keyerMode, number);
    EXPECT_EQ(KeyerModeSetting(), KeyerMode::Standard);
  }
}

// Line 44, the extended switch: only 1 is on; it is written (with the
// lines before it) only when on; default values keep it, as they keep the
// colours.
TEST_F(SettingsTest, ExtendedSwitchIsLine44) {
  const std::vector<std::string> zeros(11, "0");
  struct Case {
    const char* line44;
    bool on;
  } const cases[] = {{"1", true},   {"0", false}, {"2", false},
                     {"-1", false}, {"x", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line44);
    std::vector<std::string> later = zeros;
    later.push_back(c.line44);
    std::vector<std::string> written;
    if (c.on) written = later;
    EXPECT_EQ(LoadAndSaveLater(later), written);
    EXPECT_EQ(settings.extended, c.on);
  }
  settings.extended = true;
  settings.qrn = 5;
  Load(true);
  EXPECT_TRUE(settings.extended) << "Set default values keeps the trainer";
  EXPECT_EQ(settings.qrn, 0);
  SetExtended(settings, false);
  ASSERT_TRUE(Save());
  EXPECT_EQ(ReadValues(), kDefaultValues) << "classic defaults: 32 lines";
}

// The lines of "On the air" come last, wherever the lines before them
// end: the server, channel, call, delay and pitch, each at its default
// unless the file has it, the numbers held to their ranges, and written
// back only up to the last one not at its default.
TEST_F(SettingsTest, OnTheAirLinesComeLast) {
  int first = NetServerLine();
  EXPECT_EQ(first + 4, kConfigurationLines);
  // Lines 33 up to the server's at their defaults, as a file holds them.
  settings = Settings();
  settings.netServer = "nats://elsewhere:4222";
  ASSERT_TRUE(Save());
  std::vector<std::string> all = ReadValues();
  auto later33 = all.begin() + kDefaultValues.size();
  std::vector<std::string> before(later33, later33 + (first - 1 - 32));
  std::vector<std::string> later = before;
  for (const char* line : {"tls://club.example:4443", "CW-NIGHT", "DL1ABC",
                           "5000", "700"}) {
    later.push_back(line);
  }
  std::vector<std::string> written = later;
  written[written.size() - 2] = "3000";
  EXPECT_EQ(LoadAndSaveLater(later), written);
  EXPECT_EQ(settings.netServer.str(), "tls://club.example:4443");
  EXPECT_EQ(settings.netChannel.str(), "CW-NIGHT");
  EXPECT_EQ(settings.netCall.str(), "DL1ABC");
  EXPECT_EQ(settings.netDelay, 3000);
  EXPECT_EQ(settings.netPitch, 700);

  later = before;
  later.push_back(kDefaultNetServer);
  later.push_back(kDefaultNetChannel);
  later.push_back("K1AB");
  written = later;
  EXPECT_EQ(LoadAndSaveLater(later), written);
  EXPECT_EQ(settings.netDelay, kDefaultNetDelay);
  // A file without them keeps its lines and takes the defaults.
  EXPECT_EQ(LoadAndSaveLater(before), std::vector<std::string>{});
  EXPECT_EQ(settings.netServer.str(), kDefaultNetServer);
  EXPECT_TRUE(settings.netCall.empty());
}

// With the switch off, lines 33 to 43 are kept as the file has them and
// written back unchanged, but act as their defaults; on, they act.
TEST_F(SettingsTest, ClassicKeepsTheLaterLinesWithoutTheirEffect) {
  const std::vector<std::string> later = {"4",  "100", "90",  "1", "5", "50",
                                          "10", "30",  "200", "1", "1"};
  for (const char* line44 : {"0", "1"}) {
    SCOPED_TRACE(line44);
    bool on = std::string(line44) == "1";
    std::vector<std::string> lines = later;
    lines.push_back(line44);
    std::vector<std::string> values = kDefaultValues;
    values.insert(values.end(), lines.begin(), lines.end());
    WriteConfig(FileOf(values));
    Load(false);
    EXPECT_EQ(settings.keyerMode, 4);
    EXPECT_EQ(settings.qrm, 30);
    EXPECT_TRUE(settings.history);
    Settings acting = InEffect(settings);
    EXPECT_EQ(acting.keyerMode, on ? 4 : 0);
    EXPECT_EQ(acting.readingEffectiveSpeed, on ? 100 : 0);
    EXPECT_EQ(acting.drillEffectiveSpeed, on ? 90 : 0);
    EXPECT_EQ(acting.fistReport, on);
    EXPECT_EQ(acting.qrn, on ? 5 : 0);
    EXPECT_EQ(acting.qsbDepth, on ? 50 : 0);
    EXPECT_EQ(acting.qsbRate, on ? 10 : 0);
    EXPECT_EQ(acting.qrm, on ? 30 : 0);
    EXPECT_EQ(acting.pitchSpread, on ? 200 : 0);
    EXPECT_EQ(acting.history, on);
    EXPECT_EQ(acting.detailedLog, on);
    EXPECT_EQ(KeyerModeSetting(), on ? KeyerMode::Bug : KeyerMode::Standard);
    ASSERT_TRUE(Save());
    std::vector<std::string> saved = ReadValues();
    saved.erase(saved.begin(), saved.begin() + 29);
    std::vector<std::string> expected = later;
    if (on) expected.push_back("1");
    EXPECT_EQ(saved, expected);
  }
}

TEST_F(SettingsTest, MissingFileGivesDefaultsAndKeepsColours) {
  settings.keyerSpeed = 0;
  settings.useColours = true;
  ToggleInverted();
  SelectLanguage(2);
  Load(false);
  Settings expected;
  expected.useColours = true;
  EXPECT_EQ(settings, expected);
  EXPECT_FALSE(KeyerInverted());
  EXPECT_EQ(language, 0);
}

// Only a runaway file is that large; it is not read at all.
TEST_F(SettingsTest, AFileBeyondItsBoundIsNotRead) {
  std::string file = FileOf(DefaultsWith(4, "200"));
  file.resize(kMaxConfigurationBytes, ' ');
  WriteConfig(file);
  Load(false);
  EXPECT_EQ(settings.keyerSpeed, 200);
  WriteConfig(file + ' ');
  Load(false);
  EXPECT_EQ(settings.keyerSpeed, 120);
}

TEST_F(SettingsTest, DefaultsOnlyLeavesTheFileAloneAndKeepsColours) {
  std::string file = FileOf(DefaultsWith(kDrillMinutesLine, "9"));
  WriteConfig(file);
  settings.drillMinutes = 20;
  settings.useColours = true;
  ToggleMemory();
  SetKeyerMode(KeyerMode::Bug);
  SelectLanguage(1);
  Load(true);
  Settings expected;
  expected.useColours = true;
  EXPECT_EQ(settings, expected);
  EXPECT_TRUE(KeyerMemory());
  EXPECT_EQ(KeyerModeSetting(), KeyerMode::Standard);
  EXPECT_EQ(language, 0);
  EXPECT_EQ(Message(msgBegin), "Begin");
  EXPECT_EQ(ReadConfig(), file);
}

TEST_F(SettingsTest, FailedSaveLeavesTheOldFileWhole) {
  std::string file = FileOf(DefaultsWith(kDrillMinutesLine, "9"));
  WriteConfig(file);
  settings.drillMinutes = 20;
  FailingFiles failing(&sim_);
  failing.FailWrites(true);
  std::string reason;
  EXPECT_FALSE(Save(&reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_EQ(ReadConfig(), file);
  failing.FailWrites(false);
  EXPECT_TRUE(Save());
  EXPECT_NE(ReadConfig(), file);
}

// The reason is the system's, from the call that failed.
TEST_F(SettingsTest, AFailedSaveSaysWhy) {
  machine_.files().MakeDirectory("DIR.CFG");
  configFileName = "DIR.CFG";
  std::string reason;
  EXPECT_FALSE(Save(&reason));
  EXPECT_EQ(reason, "Is a directory");
  configFileName = "NOWHERE/TRAIN.CFG";
  EXPECT_FALSE(Save(&reason));
  EXPECT_EQ(reason, "No such file or directory");
}

// The menu keeps the playing time within 1 to 60 minutes; a hand-edited
// configuration may hold anything, and the countdown is a signed 16-bit
// number of seconds.
TEST(PlayingSecondsTest, MinutesFromAnyConfigurationValue) {
  struct Case {
    int16_t minutes;
    int16_t seconds;
  };
  const Case cases[] = {
      {1, 60},        {60, 3600}, {546, 32760}, {547, 32767},
      {32767, 32767}, {0, 0},     {-1, 0},      {-32768, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayingSeconds(c.minutes), c.seconds) << c.minutes;
  }
}

}  // namespace
}  // namespace paxmere
