/*
 * Reaches the files of the real directory by handing each call, arguments unchanged, to the Posix
 * function of the same purpose; nothing is checked or cached in between, so results and error
 * texts are those functions' own.
 */
#include "platform/directory_files.h"

#include "platform/posix_files.h"
#include "platform/posix_reader.h"
#include "platform/posix_write.h"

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

std::vector<DirEntry> DirectoryFiles::ListDirectory() {
  return PosixListDirectory();
}

void DirectoryFiles::RemoveLeftovers(const std::string& name) {
  PosixRemoveLeftovers(name);
}

}  // namespace paxmere
