// Small text helpers every screen shares: numbers and times as text,
// centring and right-aligning for menus and statistics, writing in an
// attribute, the title box's centred lines, and the cursor shape.

#ifndef PAXMERE_SCREEN_TEXT_FORMAT_H_
#define PAXMERE_SCREEN_TEXT_FORMAT_H_

#include <cstdint>

#include "base/short_string.h"
#include "screen/screen.h"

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
// Writes text centred in 38 columns from column box.left + 1 of row *line,
// then moves *line down by one: the title box's lines.
void WriteCentredLine(const Window& box, int* line, const ShortString& text);
// Shows the text cursor (lines 6-7, or 12-13 on a monochrome display) or
// hides it below the cell.
void SetCursor(bool visible);

}  // namespace paxmere

#endif  // PAXMERE_SCREEN_TEXT_FORMAT_H_
