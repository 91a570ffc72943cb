// The table of characters missed as the trainer shows it, in the user's
// language: a heading, then one row for each character, how often it
// stood in a call and how often it was wrong, the counts ending under the
// last letters of their headings. The detailed drill log and the window
// of the worst characters write it.

#ifndef PAXMERE_APP_RECORDS_CHARACTER_TABLE_H_
#define PAXMERE_APP_RECORDS_CHARACTER_TABLE_H_

#include "app/records/character_tally.h"
#include "base/short_string.h"

namespace paxmere {

// Characters wide of the heading and of every row.
inline constexpr int kCharacterTableWidth = 22;

ShortString CharacterTableHeading();
ShortString CharacterTableRow(const MissedCharacter& missed);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_CHARACTER_TABLE_H_
