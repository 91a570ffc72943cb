/*
 * Puts the keyer settings and the measured figures of one pass into a KEYING entry. The settings,
 * letters and seconds are written in any case, while the optional figures pass through the local
 * Add, which skips those without a value.
 */
#include "app/records/fist_history.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/settings/settings.h"
#include "console/text_format.h"

namespace paxmere {

namespace {

void Add(HistoryEntry* entry, const char* name,
         const std::optional<double>& value, int decimals) {
  // Asks whether there is a value, not whether it is zero: a spread of 0 is a result and gets its
  // field.
  if (value)
    entry->fields.push_back({name, RealToText(*value, decimals).str()});
}

}  // namespace

HistoryEntry KeyingHistoryEntry(const Settings& settings,
                                const FistFigures& figures,
                                const LocalTime& when) {
  HistoryEntry entry{.when = when, .kind = HistoryKind::Keying, .fields = {}};
  entry.Add("speed", settings.keyerSpeed);
  entry.Add("dashratio", settings.dashDotRatio);
  entry.Add("gapratio", settings.gapDotRatio);
  entry.Add("letters", figures.letters);
  // Rounds to the nearest second, so 59.6 is stored as 60.
  entry.Add("seconds", std::lround(figures.seconds));
  Add(&entry, "cpm", figures.charactersPerMinute, 0);
  Add(&entry, "ratio", figures.dashDotRatio, 2);
  Add(&entry, "weight", figures.weighting, 0);
  Add(&entry, "letterspacing", figures.letterSpacing, 1);
  Add(&entry, "wordspacing", figures.wordSpacing, 1);
  Add(&entry, "dotspread", figures.dotSpread, 0);
  Add(&entry, "dashspread", figures.dashSpread, 0);
  return entry;
}

}  // namespace paxmere
