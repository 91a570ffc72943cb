// A file store in front of another that passes every call on: the base of
// the stores that tests and fuzz targets put in front of a machine's files
// to watch or change a few of the calls, overriding only those.

#ifndef PAXMERE_FILES_FORWARDING_FILES_TESTUTIL_H_
#define PAXMERE_FILES_FORWARDING_FILES_TESTUTIL_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "files/file_store.h"

namespace paxmere {

class ForwardingFiles : public FileStore {
 public:
  explicit ForwardingFiles(FileStore* files) : files_(files) {}

  std::unique_ptr<FileReader> OpenFile(const std::string& name, size_t maxBytes,
                                       std::string* error) override {
    return files_->OpenFile(name, maxBytes, error);
  }
  bool WriteFile(const std::string& name, const std::string& contents,
                 bool atomic, std::string* error) override {
    return files_->WriteFile(name, contents, atomic, error);
  }
  bool AppendLine(const std::string& name, const std::string& line,
                  size_t maxBytes, std::string* error) override {
    return files_->AppendLine(name, line, maxBytes, error);
  }
  std::vector<DirEntry> ListDirectory() override {
    return files_->ListDirectory();
  }
  void RemoveLeftovers(const std::string& name) override {
    files_->RemoveLeftovers(name);
  }

 private:
  FileStore* files_;
};

}  // namespace paxmere

#endif  // PAXMERE_FILES_FORWARDING_FILES_TESTUTIL_H_
