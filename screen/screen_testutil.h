// Test helpers that read the simulated screen back: the characters of a
// row and the character or attribute of one cell. For tests only.

#ifndef PAXMERE_SCREEN_SCREEN_TESTUTIL_H_
#define PAXMERE_SCREEN_SCREEN_TESTUTIL_H_

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace paxmere {

inline uint8_t CharAt(int col, int row) {
  return Host().VideoMemory()[(row - 1) * 160 + (col - 1) * 2];
}

inline uint8_t AttrAt(int col, int row) {
  return Host().VideoMemory()[(row - 1) * 160 + (col - 1) * 2 + 1];
}

// The characters of row from column first to column last.
inline std::string RowText(int row, int first = 1, int last = 80) {
  std::string text;
  for (int col = first; col <= last; ++col) text += char(CharAt(col, row));
  return text;
}

// Fills the screen with a pattern that differs from cell to cell, so that
// a misplaced or missing restore shows.
inline void FillScreenWithPattern() {
  uint8_t* video = Host().VideoMemory();
  for (int i = 0; i < kVideoBytes; ++i) video[i] = uint8_t(i * 7 + i / 160);
}

}  // namespace paxmere

#endif  // PAXMERE_SCREEN_SCREEN_TESTUTIL_H_
