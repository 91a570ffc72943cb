// The call signs the Skill Drill's stations call with: up to 20, read
// afresh from the QSO file (the qsoFile setting + ".QSO", one call a line)
// before every run, and kept for the program's life.

#ifndef PAXMERE_APP_RECORDS_QSO_TABLE_H_
#define PAXMERE_APP_RECORDS_QSO_TABLE_H_

#include <cstdint>

#include "base/short_string.h"

namespace paxmere {

inline constexpr int kQsoEntries = 20;
inline constexpr int kCallLength = 15;
using CallSign = BoundedString<kCallLength>;

struct QsoCalls {
  // Entries 0 to QsoCount - 1 hold the calls of the last load, as stored
  // (any case; an empty line gives an empty call).
  CallSign QsoTable[kQsoEntries];
  int16_t QsoCount = 0;
};

// Reads into calls the first 15 characters of each of the first 20 lines
// of the QSO file qsoFile + ".QSO". QsoCount is 0 when the file cannot be
// read or holds no line, or when qsoFile is no plain base name (a path, a
// control character).
void LoadQsoFile(QsoCalls& calls, const ShortString& qsoFile);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_QSO_TABLE_H_
