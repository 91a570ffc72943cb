// A file store put in front of the files a simulated machine works on,
// which can make every write (and append) fail as a full disk or a read-only directory
// does: the write reports its failure and changes nothing. Reads and
// listings go through. For the tests of what the program does when a save
// fails.

#ifndef PAXMERE_PLATFORM_SIM_FAILING_FILES_TESTUTIL_H_
#define PAXMERE_PLATFORM_SIM_FAILING_FILES_TESTUTIL_H_

#include <string>

#include "files/forwarding_files_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {

class FailingFiles : public ForwardingFiles {
 public:
  // Stands in front of sim's files until destroyed. Writes go through
  // until FailWrites.
  explicit FailingFiles(SimPlatform* sim);
  ~FailingFiles() override;
  FailingFiles(const FailingFiles&) = delete;
  FailingFiles& operator=(const FailingFiles&) = delete;

  void FailWrites(bool fail) { failWrites_ = fail; }

  bool WriteFile(const std::string& name, const std::string& contents,
                 bool atomic, std::string* error) override;
  bool AppendLine(const std::string& name, const std::string& line,
                  size_t maxBytes, std::string* error) override;

 private:
  SimPlatform* sim_;
  FileStore* previous_;
  bool failWrites_ = false;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SIM_FAILING_FILES_TESTUTIL_H_
