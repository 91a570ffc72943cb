/*
 * Supplies text and screen helpers without side effects: both number conversions return a default
 * ShortString, and Centre returns its text unpadded.
 */
#include "ui/text_format.h"

namespace paxmere {

ShortString IntToText(long) { return {}; }
ShortString SecondsToText(long) { return {}; }
ShortString Centre(const ShortString& text, int) { return text; }
void PadRight(ShortString*, int, const ShortString&) {}
void WriteInAttribute(const ShortString&, uint8_t) {}
void WriteCentredLine(const Window&, int*, const ShortString&) {}
void SetCursor(bool) {}

}  // namespace paxmere
