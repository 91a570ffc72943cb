#include "app/records/character_table.h"

#include <cstdio>

#include "runtime/messages.h"

namespace paxmere {

ShortString CharacterTableHeading() { return Message(msgCharacterColumns); }

ShortString CharacterTableRow(const MissedCharacter& missed) {
  // Counts beyond the columns (more than a billion calls) push the row
  // wider rather than lose a digit.
  char counts[64];
  std::snprintf(counts, sizeof counts, "%11lld%8lld",
                static_cast<long long>(missed.count.calls),
                static_cast<long long>(missed.count.wrong));
  ShortString row = "  ";
  row += missed.character;
  row += counts;
  return row;
}

}  // namespace paxmere
