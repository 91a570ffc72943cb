/*
 * Stands between a simulated machine and the file store it was using, and puts that store back on
 * destruction. While writes are set to fail, both write calls answer with the text of ENOSPC
 * before reaching the store behind.
 */
#include "platform/sim/failing_files_testutil.h"

#include <cerrno>
#include <cstring>

namespace paxmere {

FailingFiles::FailingFiles(SimPlatform* sim)
    : ForwardingFiles(&sim->Files()), sim_(sim), previous_(&sim->Files()) {
  sim_->UseFiles(this);
}

// Restores the store seen at construction, so nested ones must be destroyed newest first.
FailingFiles::~FailingFiles() { sim_->UseFiles(previous_); }

bool FailingFiles::WriteFile(const std::string& name,
                             const std::string& contents, bool atomic,
                             std::string* error) {
  if (failWrites_) {
    if (error) *error = std::strerror(ENOSPC);
    return false;
  }
  return ForwardingFiles::WriteFile(name, contents, atomic, error);
}

bool FailingFiles::AppendLine(const std::string& name, const std::string& line,
                              size_t maxBytes, std::string* error) {
  if (failWrites_) {
    if (error) *error = std::strerror(ENOSPC);
    return false;
  }
  return ForwardingFiles::AppendLine(name, line, maxBytes, error);
}

}  // namespace paxmere
