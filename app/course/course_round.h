// What one round of the course leaves: the lesson it drilled, the signs
// played and given, each sign's tally and the confusions, its score and
// whether it passed. The round fills it group by group; the history keeps
// it as a COURSE line, with the settings it ran with:
//
// COURSE: order (the order file's base name), lesson, speed, effective
// (characters a minute), length (signs a group), passmark (percent),
// mode (echo or instant) and for instant recognition target (ms), then
// groups (those judged; a sign each in instant recognition), signs
// (played in them), score (percent of the signs given), passed (1 or 0),
// chars (each sign's C:played:missed, as the drill's), confusions (P:K:
// times for each sign K keyed where P was played; left out when there
// were none) and in instant recognition reactions (C:ticks, the median
// of each sign's right answers; left out without one).

#ifndef PAXMERE_APP_COURSE_COURSE_ROUND_H_
#define PAXMERE_APP_COURSE_COURSE_ROUND_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/records/character_tally.h"
#include "app/records/confusions.h"
#include "app/records/history_file.h"
#include "base/short_string.h"
#include "platform/platform.h"

namespace paxmere {

struct Settings;

struct CourseRound {
  // What the round drills: the order's base name, the lesson, the mode
  // and the groups it plays (signs, in instant recognition).
  ShortString order;
  int lesson = 1;
  bool instant = false;
  int planned = 0;
  int groups = 0;
  int signs = 0;
  int given = 0;
  CharacterTally characters;
  Confusions confusions;
  // Instant recognition's: for each sign, the ticks from the end of each
  // time it was played to the first element of a right answer.
  std::map<char, std::vector<int>> reactions;

  // The percent of the signs given, rounded down; 0 before any.
  int Score() const { return signs > 0 ? given * 100 / signs : 0; }
  bool Passed(int passMark) const { return signs > 0 && Score() >= passMark; }
  // True when fresh, a round about to begin, drills what this one did, so
  // that this one can go on in its place.
  bool Continues(const CourseRound& fresh) const {
    return order == fresh.order && lesson == fresh.lesson &&
           instant == fresh.instant && planned == fresh.planned &&
           groups < planned;
  }

  // Judges one group against the user's answer (codes of CourseSign).
  void Judge(const ShortString& group, const ShortString& answer);
  // Judges one sign of instant recognition, keyed ticks after it ended: it
  // is given when the answer is the sign and came within targetTicks.
  void JudgeInstant(char sign, const ShortString& answer, int ticks,
                    int targetTicks);
};

// The median of ticks (the lower of the two middle ones for an even
// count); none for none.
std::optional<int> MedianTicks(std::vector<int> ticks);

// Each sign's median reaction as a history field's value: "C:ticks" in
// code order, separated by ","; empty without any.
std::string ReactionsField(const std::map<char, std::vector<int>>& reactions);

HistoryEntry CourseHistoryEntry(const Settings& settings,
                                const CourseRound& round,
                                const LocalTime& when);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_ROUND_H_
