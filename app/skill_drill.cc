#include "app/skill_drill.h"

namespace paxmere {

int16_t logFileNumber = 1;

// Not built yet: back to the main menu at once.
void SkillDrill() {}

}  // namespace paxmere
