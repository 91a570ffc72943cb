// The course, an exercise of the extended trainer's main menu: it teaches
// the signs of an order (Koch, LICW, CW Academy or the user's own) a
// lesson at a time. In an echo round the trainer plays groups of the
// lesson's signs, waits for the user to key each back, judges it sign by
// sign and shows the misses; in instant recognition it plays one sign at
// a time and times the answer. A round whose score reaches the pass mark
// moves the course on to the next lesson and plays its new sign.

#ifndef PAXMERE_APP_COURSE_COURSE_H_
#define PAXMERE_APP_COURSE_COURSE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/course/course_round.h"
#include "app/records/character_tally.h"
#include "app/records/confusions.h"

namespace paxmere {

struct PromptVoice;
struct Settings;

// What the course's rounds leave for the rest of the trainer's run: each
// sign as often played and missed (the groups favour those missed), and
// the confusions the window lists, and each sign's reactions in instant
// recognition's right answers, in ticks (the groups favour the slow).
struct CourseRecord {
  CharacterTally characters;
  Confusions confusions;
  std::map<char, std::vector<int>> reactions;
  // A round the user stopped (QRT), which the next round of the same
  // lesson, order and mode goes on with.
  std::optional<CourseRound> stoppedRound;

  // The signs whose median reaction is beyond targetTicks.
  std::string SlowSigns(int targetTicks) const;
};

// Runs the course with its setup menu, whose changes (the lesson reached
// among them) go to settings, until the user leaves it; each round adds
// to record. After a round the sender goes back to promptVoice. The main
// menu calls it after closing itself.
void Course(Settings& settings, CourseRecord& record,
            const PromptVoice& promptVoice);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_H_
