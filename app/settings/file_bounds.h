// The most that each kind of file the trainer reads may hold: a file beyond
// its bound cannot be loaded. Each is far above any real file (a
// configuration has some hundred bytes, a QSO list twenty short lines, a
// long book a few megabytes), so that only a runaway file, or a device
// made to look like one, is refused. Used by the readers of the
// configuration, the QSO list, the reading texts, the course's word
// lists and the history.

#ifndef PAXMERE_APP_SETTINGS_FILE_BOUNDS_H_
#define PAXMERE_APP_SETTINGS_FILE_BOUNDS_H_

#include <cstddef>

namespace paxmere {

inline constexpr size_t kMaxConfigurationBytes = size_t{64} << 10;
inline constexpr size_t kMaxQsoListBytes = size_t{1} << 20;
// A text the course takes its words from.
inline constexpr size_t kMaxWordListBytes = size_t{1} << 20;
inline constexpr size_t kMaxTextBytes = size_t{256} << 20;
// A line a run: years of daily training are a small part of it.
inline constexpr size_t kMaxHistoryBytes = size_t{4} << 20;

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_FILE_BOUNDS_H_
