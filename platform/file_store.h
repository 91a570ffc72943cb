// The files of a current directory, as a platform reaches them: the real
// directory (DirectoryFiles, for the Linux and the browser platform and
// for paxmere-sim), memory (MemoryFiles, what tests run on), or either
// behind FailingFiles. Each call keeps the promise of the Platform call of
// the same name.

#ifndef PAXMERE_PLATFORM_FILE_STORE_H_
#define PAXMERE_PLATFORM_FILE_STORE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace paxmere {

class FileStore {
 public:
  virtual ~FileStore() = default;

  virtual std::unique_ptr<FileReader> OpenFile(const std::string& name,
                                               size_t maxBytes,
                                               std::string* error) = 0;
  virtual bool WriteFile(const std::string& name, const std::string& contents,
                         bool atomic, std::string* error) = 0;
  virtual std::vector<DirEntry> ListDirectory() = 0;
  virtual void RemoveLeftovers(const std::string& name) = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_FILE_STORE_H_
