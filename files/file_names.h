// The names that reach a file of the working directory and nothing else:
// a name the trainer is handed (the QSO file and the reading text a
// configuration names, the browser's configuration and its uploads, a
// file paxmere-sim's script prints) is taken only when it is one, so that
// it can neither climb out of the directory nor be cut short by the
// system.

#ifndef PAXMERE_FILES_FILE_NAMES_H_
#define PAXMERE_FILES_FILE_NAMES_H_

#include <cstddef>
#include <string_view>

namespace paxmere {

// The longest file name a directory holds, in bytes.
constexpr size_t kMaxFileNameBytes = 255;

// Why base + extension reaches no file of the working directory, as the
// rest of a sentence that begins "the name" (`holds a "/"`); nullptr when
// it reaches one. Refused: a name that is empty, a base that holds a "/"
// or a control character (a NUL would end the name early), a base that
// is "." or "..", and one so long that base and extension pass the bytes
// of a file name, which would cut off the extension.
const char* FileNameFault(std::string_view base, std::string_view extension);

}  // namespace paxmere

#endif  // PAXMERE_FILES_FILE_NAMES_H_
