// The files of the process's current directory, through POSIX calls: the
// one store of real files. The Linux and the browser platform keep their
// files in one (the browser's directory is Emscripten's, mounted on its
// storage), and paxmere-sim runs the trainer on one, as its users expect
// of a run in their own directory.

#ifndef PAXMERE_FILES_DIRECTORY_FILES_H_
#define PAXMERE_FILES_DIRECTORY_FILES_H_

#include <string>
#include <vector>

#include "files/file_store.h"

namespace paxmere {

class DirectoryFiles : public FileStore {
 public:
  std::unique_ptr<FileReader> OpenFile(const std::string& name, size_t maxBytes,
                                       std::string* error) override;
  bool WriteFile(const std::string& name, const std::string& contents,
                 bool atomic, std::string* error) override;
  bool AppendLine(const std::string& name, const std::string& line,
                  size_t maxBytes, std::string* error) override;
  std::vector<DirEntry> ListDirectory() override;
  void RemoveLeftovers(const std::string& name) override;
};

}  // namespace paxmere

#endif  // PAXMERE_FILES_DIRECTORY_FILES_H_
