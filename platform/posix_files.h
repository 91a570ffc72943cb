// Files of the current directory through POSIX calls, shared by the
// simulated and the Linux platform.

#ifndef PAXMERE_PLATFORM_POSIX_FILES_H_
#define PAXMERE_PLATFORM_POSIX_FILES_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace paxmere {

// With atomic: written to a temporary file beside it, flushed to disk and
// renamed over the old one.
bool PosixWriteFile(const std::string& name, const std::string& contents,
                    bool atomic, std::string* error);
std::vector<DirEntry> PosixListDirectory();

// The moments of a write at which a test may end the program, to show
// what it leaves behind. The rename points come only in an atomic write.
enum class WritePoint {
  kBeforeWrite,  // the file opened empty, nothing written yet
  kAfterWrite,   // the bytes written, not yet flushed or closed
  kBeforeRename,
  kAfterRename,
};
// For tests only: hook runs at each point of every write from then on;
// nullptr (the default) takes it away.
void SetWritePointHook(void (*hook)(WritePoint point));

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_POSIX_FILES_H_
