// The Skill Drill, the contest-style reflex exercise of the main menu:
// simulated stations drawn from the QSO file call at random speeds,
// pitches and fists, and the user keys each call sign back. Answers are
// judged, timed, counted and logged; Q codes ask a station to send slower,
// faster or better, pause the drill or end it.

#ifndef PAXMERE_APP_DRILL_SKILL_DRILL_H_
#define PAXMERE_APP_DRILL_SKILL_DRILL_H_

#include <cstdint>
#include <optional>

#include "app/records/drill_log.h"

namespace paxmere {

struct PromptVoice;
struct QsoCalls;
struct Settings;

// Runs the drill with its setup menu, whose changes go to settings, until
// the user leaves it. Each run calls the stations of calls, loaded afresh
// from the QSO file, and leaves its log and totals in record for the setup
// menu to show and save; a visit starts with an empty record but for the
// log file's number. A run starts its random numbers from givenDrillSeed
// when there is one (--seed), so that it repeats the stations, speeds,
// fists and pitches of the last, and otherwise takes the numbers as they
// come; after it the sender goes back to promptVoice. The main menu calls
// it after closing itself.
void SkillDrill(Settings& settings, QsoCalls& calls, DrillRecord& record,
                const PromptVoice& promptVoice,
                std::optional<uint32_t> givenDrillSeed);

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_SKILL_DRILL_H_
