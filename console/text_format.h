// Small text helpers every screen shares: numbers and times as text,
// centring and right-aligning for menus and statistics, and writing in an
// attribute. The screen's windows centre their footers with them.

#ifndef PAXMERE_CONSOLE_TEXT_FORMAT_H_
#define PAXMERE_CONSOLE_TEXT_FORMAT_H_

#include <cstdint>

#include "base/short_string.h"

namespace paxmere {

// Decimal text of n, "-" in front when negative, no blanks.
ShortString IntToText(long n);
// value rounded to decimals places after a point (always a point, the
// way the trainer writes numbers in every language), no blanks.
ShortString RealToText(double value, int decimals);
// Minutes ":" seconds in two digits: 125 -> "2:05", 600 -> "10:00".
ShortString SecondsToText(long secs);
// Blanks are added, behind when the length is odd and in front when it is
// even, until text is width long; a longer text comes back unchanged.
ShortString Centre(const ShortString& text, int width);
// Appends blanks to *line while line and tail together are shorter than
// width, then appends tail: right-aligns a value after a label.
void PadRight(ShortString* line, int width, const ShortString& tail);
// Writes text at the cursor in attr; TextAttribute is left as it was.
void WriteInAttribute(const ShortString& text, uint8_t attr);

}  // namespace paxmere

#endif  // PAXMERE_CONSOLE_TEXT_FORMAT_H_
