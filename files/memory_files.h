// A current directory held in memory: where the simulated platform keeps
// its files unless told otherwise, so that tests, fuzz targets and soaks
// touch no disk and every run starts from what it was given. It answers as
// the real directory does: the same reasons for a file that is missing or
// is a directory, "." and ".." in the listing, names matched exactly (the
// program's own lookup without regard to case works on the listing, as it
// does for real). It holds one level: a name with a '/' is never found and
// cannot be written. A file it holds is always a regular one.

#ifndef PAXMERE_FILES_MEMORY_FILES_H_
#define PAXMERE_FILES_MEMORY_FILES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/file_store.h"

namespace paxmere {

class MemoryFiles : public FileStore {
 public:
  // Puts a file in place, replacing any file of that name.
  void Put(const std::string& name, std::string contents);
  // Makes an empty directory of that name.
  void MakeDirectory(const std::string& name);
  // True when a file (not a directory) of exactly that name exists.
  bool Has(const std::string& name) const;
  // The contents of that file; empty when there is none.
  std::string Get(const std::string& name) const;

  std::unique_ptr<FileReader> OpenFile(const std::string& name, size_t maxBytes,
                                       std::string* error) override;
  bool WriteFile(const std::string& name, const std::string& contents,
                 bool atomic, std::string* error) override;
  bool AppendLine(const std::string& name, const std::string& line,
                  size_t maxBytes, std::string* error) override;
  std::vector<DirEntry> ListDirectory() override;
  void RemoveLeftovers(const std::string& name) override;

 private:
  struct Entry {
    // Shared with the readers of the file, which go on reading what it held
    // when they opened it, as an open file does when it is replaced.
    std::shared_ptr<const std::string> contents;
    bool isDirectory = false;
  };

  std::map<std::string, Entry> entries_;
};

}  // namespace paxmere

#endif  // PAXMERE_FILES_MEMORY_FILES_H_
