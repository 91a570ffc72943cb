// The history chart as an SVG picture for a browser: the Skill Drill's
// chart above reading practice's, each series a panel of bars on the
// scale the chart screen uses, each bar titled with its run's date and
// figure. `paxmere --history-svg=FILE` writes it from the history file of
// the working directory.

#ifndef PAXMERE_APP_HISTORY_HISTORY_SVG_H_
#define PAXMERE_APP_HISTORY_HISTORY_SVG_H_

#include <string>
#include <vector>

#include "app/records/history_file.h"
#include "files/file_store.h"

namespace paxmere {

// The picture of the charts of entries, in the current language.
std::string HistorySvg(const std::vector<HistoryEntry>& entries);

// Reads the history file among files and saves its picture as svgName,
// replacing a file of that name only once the new one is whole. The
// picture never goes over the history itself nor over any other of the
// trainer's files (app/settings/trainer_files.h), by name or through a
// link. False with the name that failed and the reason in *error.
bool WriteHistorySvg(FileStore& files, const std::string& svgName,
                     std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_APP_HISTORY_HISTORY_SVG_H_
