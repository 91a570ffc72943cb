// The Skill Drill, the contest-style reflex exercise of the main menu:
// simulated stations drawn from the QSO file call at random speeds,
// pitches and fists, and the user keys each call sign back. Answers are
// judged, timed, counted and logged; Q codes ask a station to send slower,
// faster or better, pause the drill or end it.

#ifndef PAXMERE_APP_SKILL_DRILL_H_
#define PAXMERE_APP_SKILL_DRILL_H_

#include <cstdint>
#include <optional>

#include "app/drill_log.h"

namespace paxmere {

struct Settings;

// The seed that every run starts its random numbers from, so that each run
// repeats the stations, speeds, fists and pitches of the last (--seed);
// none to take the numbers as they come. The program's start sets it.
extern std::optional<uint32_t> givenDrillSeed;

// Runs the drill with its setup menu, whose changes go to settings, until
// the user leaves it. The main menu calls it after closing itself.
void SkillDrill(Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_SKILL_DRILL_H_
