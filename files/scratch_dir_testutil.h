// A fresh directory of a test's own under /tmp, removed with everything in
// it when the test ends. For the tests and benchmarks that need real files:
// the ones that run the real programs or try the real file calls. Also
// reads a real file back whole, for the tests that check what was written.

#ifndef PAXMERE_FILES_SCRATCH_DIR_TESTUTIL_H_
#define PAXMERE_FILES_SCRATCH_DIR_TESTUTIL_H_

#include <filesystem>
#include <string>

namespace paxmere {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  bool Has(const std::string& file) const;
  // Copies the file at source into the directory under its own name.
  bool CopyIn(const std::string& source) const;

 private:
  std::string path_;
};

// A scratch directory made the current one for the object's lifetime, for
// the tests that try what a name reaches in a real directory tree.
class InScratchDir {
 public:
  InScratchDir();
  ~InScratchDir();
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;
  // Writes a file, relative to the scratch directory.
  static void Put(const std::string& name, const std::string& contents);

 private:
  ScratchDir dir_;
  std::filesystem::path home_;
};

// The whole text of the file at path, byte for byte; empty when it cannot
// be read.
std::string FileText(const std::string& path);

}  // namespace paxmere

#endif  // PAXMERE_FILES_SCRATCH_DIR_TESTUTIL_H_
