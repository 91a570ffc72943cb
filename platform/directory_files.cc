#include "platform/directory_files.h"

#include "platform/posix_files.h"
#include "platform/posix_write.h"

namespace paxmere {

bool DirectoryFiles::ReadFile(const std::string& name, std::string* contents,
                              std::string* error) {
  return PosixReadFile(name, contents, error);
}

bool DirectoryFiles::WriteFile(const std::string& name,
                               const std::string& contents, bool atomic,
                               std::string* error) {
  return PosixWriteFile(name, contents, atomic, error);
}

std::vector<DirEntry> DirectoryFiles::ListDirectory() {
  return PosixListDirectory();
}

void DirectoryFiles::RemoveLeftovers(const std::string& name) {
  PosixRemoveLeftovers(name);
}

}  // namespace paxmere
