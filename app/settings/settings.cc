#include "app/settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings/file_bounds.h"
#include "console/console.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

// Lines 1 to 3 of the file. The reader skips whatever they hold.
constexpr const char* kHeaderLines[] = {
    "Paxmere 1.4b settings",
    "Rewritten whenever the trainer is left through its main menu.",
    "One value a line; from the first unreadable one on, defaults apply.",
};
constexpr int kMonochromeMode = 7;

// The values kept outside Settings, as the file carries them.
struct Extras {
  bool inverted = kDefaultInverted;
  bool memory = kDefaultMemory;
  bool useColours = false;
  int16_t language = kDefaultLanguage;
};

// Lines 4 to 32 and the later ones, in file order, for the reader and the
// writer alike. The lines after 32 are trailing ones: a file without them
// gives their defaults.
template <class Lines>
void VisitValues(Settings& s, Extras& x, Lines& lines) {
  lines.Integer(s.keyerSpeed);
  lines.Integer(s.keyerPitch);
  lines.Integer(s.dashDotRatio);
  lines.Integer(s.gapDotRatio);
  lines.Integer(s.readingSpeed);
  lines.Integer(s.readingPitch);
  lines.Text(s.readingFile);
  lines.Integer(s.readingMinutes);
  lines.Integer(s.callDelay);
  lines.Integer(s.patience);
  lines.Integer(s.lowestSpeed);
  lines.Integer(s.category1HighestSpeed);
  lines.Integer(s.highestSpeed);
  lines.Integer(s.lowestPitch);
  lines.Integer(s.highestPitch);
  lines.Integer(s.drillMinutes);
  for (auto& category : s.fistMix) {
    for (int16_t& percent : category) lines.Integer(percent);
  }
  lines.Flag(x.inverted);
  lines.Flag(x.memory);
  lines.Text(s.qsoFile);
  lines.Flag(x.useColours);
  lines.Language(x.language);
  lines.Trailing(s.keyerMode, 0);
  lines.Trailing(s.readingEffectiveSpeed, 0);
  lines.Trailing(s.drillEffectiveSpeed, 0);
  lines.TrailingFlag(s.fistReport);
  lines.Trailing(s.qrn, 0);
  lines.Trailing(s.qsbDepth, 0);
  lines.Trailing(s.qsbRate, 0);
  lines.Trailing(s.qrm, 0);
  lines.Trailing(s.pitchSpread, 0);
  lines.TrailingFlag(s.history);
  lines.TrailingFlag(s.detailedLog);
  lines.TrailingFlag(s.extended);
  lines.TrailingText(s.courseOrder, kDefaultCourseOrder);
  lines.Trailing(s.courseLesson, 1);
  lines.Trailing(s.courseSpeed, kDefaultCourseSpeed);
  lines.Trailing(s.courseEffectiveSpeed, 0);
  lines.Trailing(s.courseGroupLength, kDefaultCourseGroupLength);
  lines.Trailing(s.courseGroups, kDefaultCourseGroups);
  lines.Trailing(s.coursePassMark, kDefaultCoursePassMark);
  lines.TrailingFlag(s.instantRecognition);
  lines.Trailing(s.courseTarget, kDefaultCourseTarget);
  lines.TrailingText(s.courseWords, kDefaultCourseWords);
  lines.TrailingText(s.netServer, kDefaultNetServer);
  lines.TrailingText(s.netChannel, kDefaultNetChannel);
  lines.TrailingText(s.netCall, "");
  lines.Trailing(s.netDelay, kDefaultNetDelay);
  lines.Trailing(s.netPitch, kDefaultNetPitch);
}

// Takes values from the file while every one so far could be read; once
// one fails, it and all later ones keep what they hold (their defaults).
class SettingsReader {
 public:
  explicit SettingsReader(TextFile* file)
      : file_(file), good_(file != nullptr) {}

  void Text(ShortString& value) {
    if (!good_ || file_->AtEnd()) return Fail();
    bool whole = false;
    ShortString line = file_->ReadLine(ShortString::kCapacity, &whole);
    if (!whole) return Fail();
    value = line;
  }
  void Integer(int16_t& value) { Number(value, INT16_MIN, INT16_MAX); }
  void Flag(bool& value) {
    int16_t number = value ? 1 : 0;
    Number(number, INT16_MIN, INT16_MAX);
    value = number == 1;
  }
  void Language(int16_t& value) { Number(value, 0, 255); }
  void Trailing(int16_t& value, int16_t) { Integer(value); }
  void TrailingFlag(bool& value) { Flag(value); }
  void TrailingText(ShortString& value, const char*) { Text(value); }

 private:
  void Fail() { good_ = false; }

  // A line of its own, so that a blank line keeps its default without
  // moving any later value up into its place. The number is the first run
  // of characters after blanks, a sign and digits; the rest of the line is
  // dropped. Digits beyond what 16 bits hold give the nearest number that
  // fits, for HoldToEditorRanges to bring into the setting's range as it
  // does any other. Anything else, or a number outside low..high, counts
  // as unreadable.
  void Number(int16_t& value, int low, int high) {
    if (!good_ || file_->AtEnd()) return Fail();
    bool read = false;
    ShortString line = file_->ReadLine(ShortString::kCapacity, &read);
    if (!read) return Fail();
    std::string_view text = line.view();
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text = text.substr(0, text.find_first_of(" \t"));
    if (text.empty()) return;
    bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return Fail();
    long number = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return Fail();
      number = std::min(number * 10 + (c - '0'), long{INT16_MAX} + 1);
    }
    number = std::clamp(negative ? -number : number, long{INT16_MIN},
                        long{INT16_MAX});
    if (number < low || number > high) return Fail();
    value = static_cast<int16_t>(number);
  }

  TextFile* file_;
  bool good_;
};

class SettingsWriter {
 public:
  explicit SettingsWriter(TextFile& file) : file_(file) {}

  void Text(ShortString& value) {
    file_.WriteText(value);
    file_.EndLine();
  }
  void Integer(int16_t& value) { Write(value); }
  void Flag(bool& value) { Write(value ? 1 : 0); }
  void Language(int16_t& value) { Write(value); }
  // A trailing line that holds its default is written only when a later
  // one is not at its default, so that a file with nothing but the values
  // of lines 4 to 32 keeps the 32 lines that every configuration has.
  void Trailing(int16_t& value, int16_t fallback) {
    Hold(std::to_string(value), value == fallback);
  }
  // Off is the default of every trailing switch.
  void TrailingFlag(bool& value) {
    int16_t number = value ? 1 : 0;
    Trailing(number, 0);
  }
  void TrailingText(ShortString& value, const char* fallback) {
    Hold(value.str(), value == fallback);
  }

 private:
  void Write(long value) {
    file_.WriteInteger(value);
    file_.EndLine();
  }
  // A line at its default waits for a later one that is not.
  void Hold(std::string line, bool atDefault) {
    held_.push_back(std::move(line));
    if (atDefault) return;
    for (const std::string& earlier : held_) {
      file_.WriteText(earlier);
      file_.EndLine();
    }
    held_.clear();
  }

  TextFile& file_;
  std::vector<std::string> held_;
};

// Gives the lines after 32 their defaults and leaves the others: what
// the extended trainer's settings act as while its switch is off. The
// switch itself is one of them, and is off already when this is used.
class LaterLinesAtDefaults {
 public:
  void Text(ShortString&) {}
  void Integer(int16_t&) {}
  void Flag(bool&) {}
  void Language(int16_t&) {}
  void Trailing(int16_t& value, int16_t fallback) { value = fallback; }
  // Off is the default of every trailing switch.
  void TrailingFlag(bool& value) { value = false; }
  void TrailingText(ShortString& value, const char* fallback) {
    value = fallback;
  }
};

// Counts the lines up to the server of "On the air".
class LineCounter {
 public:
  void Text(ShortString&) { ++lines; }
  void Integer(int16_t&) { ++lines; }
  void Flag(bool&) { ++lines; }
  void Language(int16_t&) { ++lines; }
  void Trailing(int16_t&, int16_t) { ++lines; }
  void TrailingFlag(bool&) { ++lines; }
  void TrailingText(ShortString& value, const char*) {
    ++lines;
    if (&value == server) serverLine = lines;
  }
  const ShortString* server = nullptr;
  int lines = 3;  // the header
  int serverLine = 0;
};

void Clamp(int16_t& value, int16_t min, int16_t max) {
  value = std::clamp(value, min, max);
}
void Clamp(int16_t& value, ValueRange range) {
  Clamp(value, range.min, range.max);
}

// Within the bounds of the editors, as if each value had been set in them.
void HoldToEditorRanges(Settings& s) {
  Clamp(s.keyerSpeed, kKeyerSpeedRange);
  Clamp(s.keyerPitch, kPitchRange);
  Clamp(s.dashDotRatio, kDashDotRatioRange);
  Clamp(s.gapDotRatio, kGapDotRatioRange);
  Clamp(s.readingSpeed, kReadingSpeedRange);
  Clamp(s.readingPitch, kPitchRange);
  Clamp(s.readingMinutes, kMinutesRange);
  Clamp(s.callDelay, kCallDelayRange);
  Clamp(s.patience, kPatienceRange);
  Clamp(s.lowestSpeed, kStationSpeedRange);
  Clamp(s.highestSpeed, s.lowestSpeed, kStationSpeedRange.max);
  Clamp(s.category1HighestSpeed, kStationSpeedRange);
  Clamp(s.lowestPitch, kPitchRange);
  Clamp(s.highestPitch, s.lowestPitch, kPitchRange.max);
  Clamp(s.drillMinutes, kMinutesRange);
  for (auto& category : s.fistMix) {
    for (int16_t& percent : category) Clamp(percent, kPercentRange);
  }
  Clamp(s.readingEffectiveSpeed, kReadingEffectiveSpeedRange);
  Clamp(s.drillEffectiveSpeed, kDrillEffectiveSpeedRange);
  Clamp(s.qrn, kQrnRange);
  Clamp(s.qsbDepth, kQsbDepthRange);
  Clamp(s.qsbRate, kQsbRateRange);
  Clamp(s.qrm, kQrmRange);
  Clamp(s.pitchSpread, kPitchSpreadRange);
  Clamp(s.courseLesson, kCourseLessonRange);
  Clamp(s.courseSpeed, kKeyerSpeedRange);
  Clamp(s.courseEffectiveSpeed, kReadingEffectiveSpeedRange);
  Clamp(s.courseGroupLength, kCourseGroupLengthRange);
  Clamp(s.courseGroups, kCourseGroupsRange);
  Clamp(s.coursePassMark, kPercentRange);
  Clamp(s.courseTarget, kCourseTargetRange);
  Clamp(s.netDelay, kReceiveDelayRange);
  Clamp(s.netPitch, kPitchRange);
}

void ApplyKeyerMode(const Settings& settings) {
  SetKeyerMode(KeyerModeFromNumber(InEffect(settings).keyerMode));
}

// Brings the keyer and the catalogue into line with what was read.
void ApplyExtras(const Settings& settings, const Extras& extras) {
  if (extras.inverted != KeyerInverted()) ToggleInverted();
  if (extras.memory != KeyerMemory()) ToggleMemory();
  ApplyKeyerMode(settings);
  SelectLanguage(static_cast<uint8_t>(extras.language));
}

}  // namespace

void LoadSettings(Settings& settings, const ShortString& configFileName,
                  bool defaultsOnly) {
  TextFile file;
  bool opened =
      !defaultsOnly && file.OpenRead(configFileName, kMaxConfigurationBytes);
  SettingsReader reader(opened ? &file : nullptr);
  ShortString header;
  for (int i = 0; i < 3; ++i) reader.Text(header);
  Settings loaded;
  Extras extras;
  VisitValues(loaded, extras, reader);
  HoldToEditorRanges(loaded);
  if (opened) file.Close();

  // Without a file to read, the colour choice stays as it is.
  loaded.useColours = opened
                          ? extras.useColours && StartMode() != kMonochromeMode
                          : settings.useColours;
  // Default values are the trainer's own, not a change of trainer.
  if (defaultsOnly) loaded.extended = settings.extended;
  settings = loaded;
  ApplyExtras(settings, extras);
}

bool SaveSettings(const Settings& settings, const ShortString& configFileName,
                  std::string* reason) {
  TextFile file;
  file.CreateReplacing(configFileName);
  for (const char* line : kHeaderLines) {
    file.WriteText(line);
    file.EndLine();
  }
  Settings saved = settings;
  Extras extras{KeyerInverted(), KeyerMemory(), settings.useColours, language};
  SettingsWriter writer(file);
  VisitValues(saved, extras, writer);
  if (file.Close()) return true;
  if (reason) *reason = file.error();
  return false;
}

Settings InEffect(const Settings& settings) {
  Settings s = settings;
  if (s.extended) return s;
  Extras unused;
  LaterLinesAtDefaults lines;
  VisitValues(s, unused, lines);
  return s;
}

int NetServerLine() {
  Settings s;
  Extras unused;
  LineCounter counter;
  counter.server = &s.netServer;
  VisitValues(s, unused, counter);
  return counter.serverLine;
}

void SetExtended(Settings& settings, bool on) {
  settings.extended = on;
  ApplyKeyerMode(settings);
}

int16_t PlayingSeconds(int16_t minutes) {
  return static_cast<int16_t>(std::clamp(minutes * 60, 0, INT16_MAX));
}

}  // namespace paxmere
