/*
 * Builds short texts for numbers, times and aligned lines, and writes text in a temporary
 * attribute. The results are ShortStrings, so the padding loops have to stop at that type's
 * capacity as well as at the wanted width.
 */
#include "console/text_format.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace paxmere {

ShortString IntToText(long n) { return ShortString(std::to_string(n)); }

ShortString RealToText(double value, int decimals) {
  char text[64];
  // The clamps bound the output: 16 digits, a sign, a point and 9 decimals make 27 characters,
  // well within the buffer.
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 9),
                std::clamp(value, -1e15, 1e15));
  // -0.0 and what rounds to it read as 0.
  ShortString shown(text);
  if (shown[0] == '-' &&
      shown.view().find_first_not_of("-0.") == std::string_view::npos) {
    shown = ShortString(std::string_view(text + 1));
  }
  return shown;
}

ShortString SecondsToText(long secs) {
  ShortString seconds = IntToText(secs % 60);
  seconds.Truncate(2);
  if (seconds.size() < 2) seconds.Prepend("0");
  return IntToText(secs / 60) + ":" + seconds;
}

ShortString Centre(const ShortString& text, int width) {
  // A ShortString cannot grow past its capacity, so neither can the width.
  width = std::min(width, ShortString::kCapacity);
  ShortString centred = text;
  while (centred.size() < width) {
    if (centred.size() % 2 != 0) {
      centred += ' ';
    } else {
      centred.Prepend(" ");
    }
  }
  return centred;
}

void PadRight(ShortString* line, int width, const ShortString& tail) {
  // A full line no longer grows, so without the capacity test a width of 1000 would keep the loop
  // running forever.
  while (line->size() + tail.size() < width &&
         line->size() < ShortString::kCapacity) {
    *line += ' ';
  }
  *line += tail;
}

void WriteInAttribute(const ShortString& text, uint8_t attr) {
  uint8_t saved = TextAttribute;
  TextAttribute = attr;
  Write(text);
  TextAttribute = saved;
}

}  // namespace paxmere
