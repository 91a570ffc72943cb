// The settings that outlive a run: keyer, reading practice and Skill Drill
// values, file names and the colour choice, read from the configuration
// file at start-up and written back whole when the user leaves through the
// main menu. The menus of the exercises change them in place; the keyer
// keeps `inverted`, `memory` and its mode and the message catalogue
// `language`, which the file carries too.

#ifndef PAXMERE_APP_SETTINGS_SETTINGS_H_
#define PAXMERE_APP_SETTINGS_SETTINGS_H_

#include <cstdint>
#include <string>

#include "base/short_string.h"

namespace paxmere {

// Indexes of fistMix: the speed category, then the FistStyle.
inline constexpr int kFistCategories = 2;
inline constexpr int kFistStyles = 4;

// The bounds within which the number editors of the menus hold a value.
// A value read from the file is brought within them too, so that a
// hand-edited file gives nothing the menus could not have set (a keyer
// speed of 879 or more would make the dot one tick, and nothing could be
// keyed any more).
struct ValueRange {
  int16_t min;
  int16_t max;
};
inline constexpr ValueRange kKeyerSpeedRange{40, 350};
// The keyer's, the reading practice's and the stations' pitches.
inline constexpr ValueRange kPitchRange{200, 1500};
inline constexpr ValueRange kDashDotRatioRange{2000, 6000};
inline constexpr ValueRange kGapDotRatioRange{300, 3000};
inline constexpr ValueRange kReadingSpeedRange{30, 350};
// The reading practice's and the Skill Drill's durations.
inline constexpr ValueRange kMinutesRange{1, 60};
inline constexpr ValueRange kCallDelayRange{1000, 5000};
inline constexpr ValueRange kPatienceRange{500, 3000};
// The stations' speeds; the lowest is also at most the highest.
inline constexpr ValueRange kStationSpeedRange{50, 250};
inline constexpr ValueRange kPercentRange{0, 100};
// Farnsworth spacing's effective speeds: 0 is off, and so is any speed not
// below the character speed it is used with.
inline constexpr ValueRange kReadingEffectiveSpeedRange{0, 350};
inline constexpr ValueRange kDrillEffectiveSpeedRange{0, 250};
// The band conditions of the Skill Drill's stations, each 0 off: noise
// (BandConditions::qrn), fading depth in percent and rate in fades a
// minute, interference in percent, and the spread of the stations'
// pitches in Hz either side of the pitch drawn.
inline constexpr ValueRange kQrnRange{0, 10};
inline constexpr ValueRange kQsbDepthRange{0, 100};
inline constexpr ValueRange kQsbRateRange{0, 60};
inline constexpr ValueRange kQrmRange{0, 100};
inline constexpr ValueRange kPitchSpreadRange{0, 500};
// The course: its lesson (held within the order's length when the order
// is loaded), the characters of a group, the groups of a round.
inline constexpr ValueRange kCourseLessonRange{1, 99};
// A group length of 0 plays words instead.
inline constexpr ValueRange kCourseGroupLengthRange{0, 5};
inline constexpr ValueRange kCourseGroupsRange{1, 99};
// The time within which instant recognition counts an answer, in ms.
inline constexpr ValueRange kCourseTargetRange{100, 5000};
inline constexpr const char* kDefaultCourseOrder = "KOCH";
inline constexpr int16_t kDefaultCourseSpeed = 100;
inline constexpr int16_t kDefaultCourseGroupLength = 5;
inline constexpr int16_t kDefaultCourseGroups = 10;
inline constexpr int16_t kDefaultCoursePassMark = 90;
inline constexpr int16_t kDefaultCourseTarget = 1000;
inline constexpr const char* kDefaultCourseWords = "RAGCHEW";

// On the air: the delay after which the others' marks are played, in ms.
inline constexpr ValueRange kReceiveDelayRange{200, 3000};
// The longest channel name.
inline constexpr int kLongestChannel = 32;

// The defaults of "On the air": a server on the user's own machine.
inline constexpr const char* kDefaultNetServer = "nats://127.0.0.1:4222";
inline constexpr const char* kDefaultNetChannel = "PRACTICE";
inline constexpr int16_t kDefaultNetDelay = 800;
inline constexpr int16_t kDefaultNetPitch = 600;

// The plain values, each with its default.
struct Settings {
  int16_t keyerSpeed = 120;     // characters per minute
  int16_t keyerPitch = 800;     // Hz
  int16_t dashDotRatio = 3000;  // x 1000 of the dot
  int16_t gapDotRatio = 1000;   // x 1000 of the dot
  int16_t readingSpeed = 150;
  int16_t readingPitch = 800;
  ShortString readingFile;  // base name; ".TXT" is appended
  int16_t readingMinutes = 1;
  int16_t callDelay = 3000;  // ms
  int16_t patience = 1000;   // ms
  int16_t lowestSpeed = 50;
  int16_t category1HighestSpeed = 100;
  int16_t highestSpeed = 250;
  int16_t lowestPitch = 200;
  int16_t highestPitch = 1000;
  int16_t drillMinutes = 3;
  // Percent of the stations of a category sending with each FistStyle:
  // Electronic, Bug, Straight (good), Straight (poor).
  int16_t fistMix[kFistCategories][kFistStyles] = {{30, 10, 30, 30},
                                                   {60, 30, 10, 0}};
  ShortString qsoFile = "PAXMERE";  // base name; ".QSO" is appended
  bool useColours = false;
  // Kept on the lines after the 32 that every configuration has; a file
  // without them gives these defaults. Those of lines 33 to 43 and 45 on
  // act only while the extended switch (line 44) is on: see InEffect.
  // Line 33: the keyer mode's number (KeyerMode), as the file keeps it;
  // the keyer runs it while the switch is on.
  int16_t keyerMode = 0;              // the trainer's own keyer
  int16_t readingEffectiveSpeed = 0;  // characters per minute; 0 off
  int16_t drillEffectiveSpeed = 0;    // of the stations; 0 off
  // Line 36: a report on the user's fist when keying practice ends with
  // SK, also kept in the history file (1 on, anything else off).
  bool fistReport = false;
  // Lines 37 to 41: the band the Skill Drill's stations are heard on.
  int16_t qrn = 0;
  int16_t qsbDepth = 0;
  int16_t qsbRate = 0;
  int16_t qrm = 0;
  int16_t pitchSpread = 0;
  // Line 42: every Skill Drill and reading practice run appends its line
  // to the history file, and the main menu offers the history chart (1
  // on, anything else off).
  bool history = false;
  // Line 43: the Skill Drill's log also lists the characters missed in the
  // calls of the run, and the run's seed (1 on, anything else off).
  bool detailedLog = false;
  // Line 44: the extended trainer, with the menus, items and effects of
  // lines 33 to 43 (1 on, anything else off). Off, the trainer is the
  // classic one, screen for screen.
  bool extended = false;
  // Lines 45 to 54: the course. Its order of characters (a base name;
  // ".ORD" is appended), the lesson reached (lesson n drills the first
  // n + 1 characters), the characters' speed and the effective speed
  // (characters per minute; 0 off), the characters of a group, the groups
  // of a round, and the percent of characters right that passes a lesson.
  ShortString courseOrder = kDefaultCourseOrder;
  int16_t courseLesson = 1;
  int16_t courseSpeed = kDefaultCourseSpeed;
  int16_t courseEffectiveSpeed = 0;
  int16_t courseGroupLength = kDefaultCourseGroupLength;
  int16_t courseGroups = kDefaultCourseGroups;
  int16_t coursePassMark = kDefaultCoursePassMark;
  // Line 52: the course's rounds are instant recognition, one sign at a
  // time and timed, instead of echoes of groups (1 on, anything else off);
  // line 53 the time within which a sign must be keyed to count, in ms.
  bool instantRecognition = false;
  int16_t courseTarget = kDefaultCourseTarget;
  // Line 54: the text whose words an echo round of group length 0 plays
  // (a base name; ".TXT" is appended).
  ShortString courseWords = kDefaultCourseWords;
  // The lines of "On the air", after the extended switch: the server's
  // URL, the channel's name (letters, digits and '-'), the user's call
  // sign, the receive delay in ms and the pitch the others are heard at.
  ShortString netServer = kDefaultNetServer;
  ShortString netChannel = kDefaultNetChannel;
  ShortString netCall;
  int16_t netDelay = kDefaultNetDelay;
  int16_t netPitch = kDefaultNetPitch;

  bool operator==(const Settings&) const = default;
};

// Defaults of the values kept outside Settings.
inline constexpr bool kDefaultInverted = false;
inline constexpr bool kDefaultMemory = true;
inline constexpr uint8_t kDefaultLanguage = 0;

// The settings as the trainer acts on them: those of lines 33 to 43 and
// 45 on as they stand while the extended switch is on, and their defaults while
// it is off, so that a classic trainer behaves as one whatever the file holds;
// settings itself keeps them as read, to be written back.
Settings InEffect(const Settings& settings);

// Turns the extended switch of settings on or off for this run (and for
// the file, when they are saved), bringing the keyer's mode into line.
void SetExtended(Settings& settings, bool on);

// With defaultsOnly false reads settings from configFileName, the
// configuration file: each value in file order is
// taken from its line until the first one that cannot be read; that one
// and every later one take their defaults. Numbers are then brought within
// their ranges above: the lowest station speed and pitch within theirs,
// the highest ones from the lowest up to the top of theirs, the category
// 1 highest speed within the stations' range alone (the menus leave it
// there when the other two move), and each percentage of fistMix alone
// (the category menu asks for their sum of 100 when it is left).
// useColours is then true only for a 1 on a colour screen. With defaultsOnly
// true (or when the file cannot be opened) every value takes its default,
// useColours and the extended switch excepted, which keep their values. Either
// way the keyer's connection, memory and mode (line 33 while the switch is on;
// a number that names no mode gives the trainer's own keyer) are brought into
// line and the messages of the language are loaded.
void LoadSettings(Settings& settings, const ShortString& configFileName,
                  bool defaultsOnly);

// The line of the configuration file that holds the server of "On the
// air"; the four after it hold its channel, call sign, delay and pitch.
int NetServerLine();

// The most lines SaveSettings writes: the 32 that every configuration has,
// then one for each setting that follows them.
inline constexpr int kConfigurationLines = 59;

// Writes the lines of configFileName: the 32 that every configuration has,
// then those of the later settings (line 33 the keyer mode's number, 34 and
// 35 the effective speeds, 36 the fist report, 37 to 41 the band: noise,
// fading depth and rate, interference, pitch spread; 42 the history, 43 the
// detailed drill log, 44 the extended switch, 45 to 54 the course, 55 to
// 59 the server, channel, call sign, receive delay and others' pitch of
// "On the air") up to the last one that is not at its default. The old
// file is replaced only once the new one is whole; false when it could not be written, in which
// case the old file stands as it was and *reason (when given) holds the
// system's reason.
bool SaveSettings(const Settings& settings, const ShortString& configFileName,
                  std::string* reason = nullptr);

// The run clock's seconds for a run of minutes (the reading practice's or
// the Skill Drill's duration): at most what a signed 16-bit count of
// seconds holds, and none for a duration below 1, which ends the run at
// once.
int16_t PlayingSeconds(int16_t minutes);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SETTINGS_H_
