#include "files/directory_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include "files/posix_reader.h"
#include "files/posix_write.h"

namespace paxmere {

std::unique_ptr<FileReader> DirectoryFiles::OpenFile(const std::string& name,
                                                     size_t maxBytes,
                                                     std::string* error) {
  return PosixOpenFile(name, maxBytes, error);
}

bool DirectoryFiles::WriteFile(const std::string& name,
                               const std::string& contents, bool atomic,
                               std::string* error) {
  return PosixWriteFile(name, contents, atomic, error);
}

bool DirectoryFiles::AppendLine(const std::string& name,
                                const std::string& line, size_t maxBytes,
                                std::string* error) {
  return PosixAppendLine(name, line, maxBytes, error);
}

std::vector<DirEntry> DirectoryFiles::ListDirectory() {
  std::vector<DirEntry> entries;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return entries;
  while (struct dirent* e = ::readdir(dir)) {
    DirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    if (::stat(e->d_name, &st) == 0) entry.isDirectory = S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

void DirectoryFiles::RemoveLeftovers(const std::string& name) {
  PosixRemoveLeftovers(name);
}

}  // namespace paxmere
