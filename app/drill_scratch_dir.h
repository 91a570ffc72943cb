// For the Skill Drill tests: a fresh temporary directory made the current
// one for the life of the object (the QSO and log files live there), and
// the helpers to put a file into it and read one back. For tests only.

#ifndef PAXMERE_APP_DRILL_SCRATCH_DIR_H_
#define PAXMERE_APP_DRILL_SCRATCH_DIR_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace paxmere {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "paxdrill.XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  static void Put(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_DRILL_SCRATCH_DIR_H_
