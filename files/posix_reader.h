// Files of the current directory opened for reading through POSIX calls,
// for the store of real files (DirectoryFiles). Only
// regular files are read, and nothing waits: what a user or another
// program leaves under a file's name (a FIFO, a device, a directory, a
// link to one) is refused before it could block or cost memory.

#ifndef PAXMERE_FILES_POSIX_READER_H_
#define PAXMERE_FILES_POSIX_READER_H_

#include <cstddef>
#include <memory>
#include <string>

#include "files/file_store.h"

namespace paxmere {

// FileStore::OpenFile on the file of that name, as the system finds it.
std::unique_ptr<FileReader> PosixOpenFile(const std::string& name,
                                          size_t maxBytes, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_FILES_POSIX_READER_H_
