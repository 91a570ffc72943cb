// Test helpers of the console layer: ResetConsoleModules, which puts the
// console's modules (and the keyer's below) back as a program finds them,
// and readers of the simulated screen: the characters of a row and the
// character or attribute of one cell.

#ifndef PAXMERE_CONSOLE_SCREEN_TESTUTIL_H_
#define PAXMERE_CONSOLE_SCREEN_TESTUTIL_H_

#include <cstdint>
#include <string>

namespace paxmere {

// The colour screen with its scheme, attribute 07 in a window of the whole
// screen; and the keyer's modules. Needs a host.
void ResetConsoleModules();

uint8_t CharAt(int col, int row);
uint8_t AttrAt(int col, int row);

// The characters of row from column first to column last.
std::string RowText(int row, int first = 1, int last = 80);

// Fills the screen with a pattern that differs from cell to cell, so that
// a misplaced or missing restore shows.
void FillScreenWithPattern();

}  // namespace paxmere

#endif  // PAXMERE_CONSOLE_SCREEN_TESTUTIL_H_
