/*
 * Lists the current directory in readdir's order, unfiltered; one that cannot be opened gives an
 * empty list.
 */
#include "platform/posix_files.h"

#include <dirent.h>
#include <sys/stat.h>

namespace paxmere {

std::vector<DirEntry> PosixListDirectory() {
  std::vector<DirEntry> entries;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return entries;
  while (struct dirent* e = ::readdir(dir)) {
    DirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    // stat follows links, so a link to a directory counts as one; a dangling link stays false.
    if (::stat(e->d_name, &st) == 0) entry.isDirectory = S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

}  // namespace paxmere
