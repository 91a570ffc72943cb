// The names of the temporary files that a replacing write fills before it
// renames them over their target: ".NAME.XXXXXXXX.paxtmp", NAME the
// target's own name (its start, where the whole would pass the 255 bytes
// of a file name) and X eight random letters or digits. The writes make
// them (files/posix_write), and the start-up cleanup and the files kept
// in memory know them by that pattern alone.

#ifndef PAXMERE_FILES_TEMP_NAMES_H_
#define PAXMERE_FILES_TEMP_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_names.h"

namespace paxmere {

// A temporary name for the file base (a name without '/'), its random
// part drawn from random.
std::string TempNameFor(std::string_view base, uint64_t random);

// True for exactly the names TempNameFor makes.
bool IsTempName(std::string_view name);

}  // namespace paxmere

#endif  // PAXMERE_FILES_TEMP_NAMES_H_
