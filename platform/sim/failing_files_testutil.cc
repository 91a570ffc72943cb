#include "platform/sim/failing_files_testutil.h"

#include <cerrno>
#include <cstring>

namespace paxmere {

FailingFiles::FailingFiles(SimPlatform* sim)
    : sim_(sim), files_(&sim->files()) {
  sim_->UseFiles(this);
}

FailingFiles::~FailingFiles() { sim_->UseFiles(files_); }

std::unique_ptr<FileReader> FailingFiles::OpenFile(const std::string& name,
                                                   size_t maxBytes,
                                                   std::string* error) {
  return files_->OpenFile(name, maxBytes, error);
}

bool FailingFiles::WriteFile(const std::string& name,
                             const std::string& contents, bool atomic,
                             std::string* error) {
  if (failWrites_) {
    if (error) *error = std::strerror(ENOSPC);
    return false;
  }
  return files_->WriteFile(name, contents, atomic, error);
}

std::vector<DirEntry> FailingFiles::ListDirectory() {
  return files_->ListDirectory();
}

void FailingFiles::RemoveLeftovers(const std::string& name) {
  files_->RemoveLeftovers(name);
}

}  // namespace paxmere
