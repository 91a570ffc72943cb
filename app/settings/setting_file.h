// The files that settings name: the Skill Drill's QSO file and the reading
// practice's text, each a base name kept in the configuration (or chosen in
// the file selector) to which its extension is added. The QSO table and
// the reading practice open them here, so that a hand-edited name reaches
// no file but one of the working directory.

#ifndef PAXMERE_APP_SETTINGS_SETTING_FILE_H_
#define PAXMERE_APP_SETTINGS_SETTING_FILE_H_

#include <cstddef>
#include <string_view>

#include "base/short_string.h"
#include "runtime/text_file.h"

namespace paxmere {

// Opens base + extension for reading; false when it cannot be opened. A
// base that names no file of the working directory (FileNameFault: "."
// and "..", one holding "/" or a control character, one so long that the
// 255 characters of a name would cut off part of the extension) counts
// as one that cannot be opened.
// A file of more than maxBytes bytes cannot be opened either.
bool OpenSettingFile(const ShortString& base, std::string_view extension,
                     size_t maxBytes, TextFile* file);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_SETTING_FILE_H_
