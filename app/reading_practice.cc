#include "app/reading_practice.h"

namespace paxmere {

// Not built yet: back to the main menu at once.
void ReadingPractice() {}

}  // namespace paxmere
