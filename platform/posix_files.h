// Files of the current directory through POSIX calls, shared by the
// simulated and the Linux platform.

#ifndef PAXMERE_PLATFORM_POSIX_FILES_H_
#define PAXMERE_PLATFORM_POSIX_FILES_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace paxmere {

bool PosixReadFile(const std::string& name, std::string* contents,
                   std::string* error);
std::vector<DirEntry> PosixListDirectory();

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_POSIX_FILES_H_
