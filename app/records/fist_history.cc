#include "app/records/fist_history.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/settings/settings.h"
#include "console/text_format.h"

namespace paxmere {

namespace {

void Add(HistoryEntry* entry, const char* name, long value) {
  entry->fields.push_back({name, IntToText(value).str()});
}

void Add(HistoryEntry* entry, const char* name,
         const std::optional<double>& value, int decimals) {
  if (value)
    entry->fields.push_back({name, RealToText(*value, decimals).str()});
}

}  // namespace

HistoryEntry KeyingHistoryEntry(const Settings& settings,
                                const FistFigures& figures,
                                const LocalTime& when) {
  HistoryEntry entry;
  entry.when = when;
  entry.kind = HistoryKind::Keying;
  Add(&entry, "speed", settings.keyerSpeed);
  Add(&entry, "dashratio", settings.dashDotRatio);
  Add(&entry, "gapratio", settings.gapDotRatio);
  Add(&entry, "letters", figures.letters);
  Add(&entry, "seconds", std::lround(figures.seconds));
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
