// The listing of the current directory through POSIX calls, shared by the
// simulated and the Linux platform (which read and write its files through
// posix_reader and posix_write).

#ifndef PAXMERE_PLATFORM_POSIX_FILES_H_
#define PAXMERE_PLATFORM_POSIX_FILES_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace paxmere {

std::vector<DirEntry> PosixListDirectory();

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_POSIX_FILES_H_
