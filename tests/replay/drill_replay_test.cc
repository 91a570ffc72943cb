// Skill Drill runs in simulation, replayed from their seed: a run started
// from a seed calls the same stations at the same speeds, fists and
// pitches, so its tones are the same tick for tick after its start; the
// seed a detailed log tells replays its run in another session; another
// seed gives another run; and without a seed the runs go on with the
// numbers as they come, each unlike the last.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/paxmere.h"
#include "files/memory_files.h"
#include "files/scratch_dir_testutil.h"
#include "tools/script_runner.h"
#include "tools/sim_script.h"

namespace paxmere {
namespace {

// The 32 lines of a configuration of defaults, then lines 33 to 44: the
// detailed log's switch, and the extended trainer's, which offers it.
std::string Configuration(bool detailedLog) {
  std::string text = "h1\r\nh2\r\nh3\r\n";
  for (const char* value :
       {"120",  "800",  "3000",    "1000", "150", "800", "",     "1",
        "3000", "1000", "50",      "100",  "250", "200", "1000", "3",
        "30",   "10",   "30",      "30",   "60",  "30",  "10",   "0",
        "0",    "1",    "PAXMERE", "0",    "0"}) {
    text += std::string(value) + "\r\n";
  }
  for (int line = 33; line < 43; ++line) text += "0\r\n";
  text += detailedLog ? "1\r\n" : "0\r\n";
  text += "1\r\n";
  return text;
}

// Into the Skill Drill's setup menu.
constexpr const char* kToSetup = R"(
until "Key anything" 2000
key E
until "Keying practice" 2000
key 1
until "Begin" 5000
)";

// One run: two stations that the operator leaves unanswered, then QRT on
// the third once it has called. The tones of the run are printed after
// the screen, which marks where they begin.
constexpr const char* kRun = R"(
tones
screen
key 1
until "Remaining time:" 3000
until "Ok ?" 120000
silence 300
key E
wait 3000
until "Ok ?" 120000
silence 300
key E
wait 3000
silence 1500 60000
key QRT
until "Explore log" 10000
tones
)";

constexpr const char* kSaveLog = R"(
key 7
until "File number" 3000
key K
until "Saved in 1.LOG" 3000
)";

struct Tone {
  uint64_t tick;
  std::string what;  // the pitch, or "off"
  bool operator==(const Tone&) const = default;
};

// What one session printed: its runs' tones, each from the run's first.
struct Session {
  std::vector<std::vector<Tone>> runs;
  std::string log;  // 1.LOG, when the script saved it
};

Session RunSession(const std::string& script, const std::string& config,
                   std::optional<uint32_t> seed) {
  Script parsed;
  std::string error;
  EXPECT_TRUE(ParseScript(script, &parsed, &error)) << error;
  MemoryFiles files;
  files.Put("TRAIN.CFG", config);
  files.Put("PAXMERE.QSO", FileText(PAXMERE_DATA_DIR "/PAXMERE.QSO"));
  TrainerOptions options;
  options.drillSeed = seed;
  std::ostringstream out, err;
  int status = RunScript(
      parsed, {"TRAIN"}, [&options] { PaxmereMain(options); }, files, out, err);
  EXPECT_EQ(status, 0) << err.str();

  // Tone lines ("TICK HZ", "TICK off"); a screen starts the next run.
  Session session;
  std::istringstream lines(out.str());
  bool inRun = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    uint64_t tick;
    std::string what, rest;
    if (!(words >> tick >> what) || (words >> rest)) {
      if (!inRun || !session.runs.back().empty()) {
        session.runs.emplace_back();
        inRun = true;
      }
      continue;
    }
    if (inRun) session.runs.back().push_back({tick, what});
  }
  for (std::vector<Tone>& run : session.runs) {
    if (run.empty()) continue;
    uint64_t start = run.front().tick;
    for (Tone& tone : run) tone.tick -= start;
  }
  if (files.Has("1.LOG")) session.log = files.Get("1.LOG");
  return session;
}

// The number after " Seed: " in a log file; none when it has none.
std::optional<uint32_t> LoggedSeed(const std::string& log) {
  size_t at = log.find(" Seed: ");
  if (at == std::string::npos) return std::nullopt;
  return static_cast<uint32_t>(std::stoul(log.substr(at + 7)));
}

// A run calls at least two stations, each three times.
void ExpectStationsCalled(const std::vector<Tone>& run) {
  EXPECT_GT(run.size(), 100u);
}

TEST(DrillReplayTest, EveryRunStartsFromTheGivenSeed) {
  std::string twice = std::string(kToSetup) + kRun + kRun;
  Session five = RunSession(twice, Configuration(false), 5);
  ASSERT_EQ(five.runs.size(), 2u);
  ExpectStationsCalled(five.runs[0]);
  EXPECT_EQ(five.runs[0], five.runs[1]);

  Session six = RunSession(twice, Configuration(false), 6);
  ASSERT_EQ(six.runs.size(), 2u);
  EXPECT_EQ(six.runs[0], six.runs[1]);
  EXPECT_NE(six.runs[0], five.runs[0]);
}

TEST(DrillReplayTest, WithoutASeedEachRunGoesOn) {
  Session plain = RunSession(std::string(kToSetup) + kRun + kRun,
                             Configuration(false), std::nullopt);
  ASSERT_EQ(plain.runs.size(), 2u);
  ExpectStationsCalled(plain.runs[1]);
  EXPECT_NE(plain.runs[0], plain.runs[1]);
}

TEST(DrillReplayTest, TheSeedOfADetailedLogReplaysItsRun) {
  Session logged = RunSession(std::string(kToSetup) + kRun + kSaveLog,
                              Configuration(true), std::nullopt);
  ASSERT_EQ(logged.runs.size(), 1u);
  ExpectStationsCalled(logged.runs[0]);
  std::optional<uint32_t> seed = LoggedSeed(logged.log);
  ASSERT_TRUE(seed.has_value()) << logged.log;

  // Another session, whose own random numbers start elsewhere.
  Session replayed = RunSession("seed 99\n" + std::string(kToSetup) + kRun,
                                Configuration(true), seed);
  ASSERT_EQ(replayed.runs.size(), 1u);
  EXPECT_EQ(replayed.runs[0], logged.runs[0]);
}

// Three stations left unanswered, or the first answered with answer,
// then QRT on the fourth.
std::string Answering(const std::string& answer) {
  std::string script = R"(
key 1
until "Remaining time:" 3000
)";
  int unanswered = 3;
  if (!answer.empty()) {
    script += "silence 1500 60000\nkey " + answer + "\nwait 3000\n";
    --unanswered;
  }
  for (int station = 0; station < unanswered; ++station) {
    script += "until \"Ok ?\" 120000\nsilence 300\nkey E\nwait 3000\n";
  }
  script += R"(silence 1500 60000
key QRT
until "Explore log" 10000
)";
  return script;
}

// The call signs of a log's lines with the speeds they ended with, in
// order: "I2QFT (120)".
std::vector<std::string> LoggedStations(const std::string& log) {
  std::vector<std::string> stations;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    size_t end = line.find(") : ");
    if (end != std::string::npos) stations.push_back(line.substr(0, end + 1));
  }
  return stations;
}

// What the user keys moves none of a seeded run's stations: the first
// station answered at once, where the same seed left it unanswered (so
// that it called once, not three times, and the straight keys' variations
// drew less), the same stations call in the same order at the same
// speeds.
TEST(DrillReplayTest, WhatTheUserKeysMovesNoStation) {
  Session left = RunSession(std::string(kToSetup) + Answering("") + kSaveLog,
                            Configuration(false), 82112);
  std::vector<std::string> a = LoggedStations(left.log);
  ASSERT_EQ(a.size(), 3u) << left.log;
  std::string first = a[0].substr(0, a[0].find(' '));
  Session answered =
      RunSession(std::string(kToSetup) + Answering(first) + kSaveLog,
                 Configuration(false), 82112);
  std::vector<std::string> b = LoggedStations(answered.log);
  ASSERT_EQ(b.size(), 3u) << answered.log;
  EXPECT_NE(answered.log.find(first + " ("), std::string::npos);
  EXPECT_EQ(a, b) << answered.log;
  EXPECT_NE(left.log, answered.log);
}

}  // namespace
}  // namespace paxmere
