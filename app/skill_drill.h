// The Skill Drill, the contest-style reflex exercise of the main menu:
// simulated stations call, the user keys their call signs back.

#ifndef PAXMERE_APP_SKILL_DRILL_H_
#define PAXMERE_APP_SKILL_DRILL_H_

#include <cstdint>

namespace paxmere {

// Number proposed for the next saved log file; 1 at program start.
extern int16_t logFileNumber;

// Runs the drill with its setup menu until the user leaves it. The main
// menu calls it after closing itself.
void SkillDrill();

}  // namespace paxmere

#endif  // PAXMERE_APP_SKILL_DRILL_H_
