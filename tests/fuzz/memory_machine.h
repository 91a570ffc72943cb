// A simulated machine whose files live in memory, so that fuzz targets and
// long runs read and write nothing on disk. Everything else is the
// simulated platform's.

#ifndef PAXMERE_TESTS_FUZZ_MEMORY_MACHINE_H_
#define PAXMERE_TESTS_FUZZ_MEMORY_MACHINE_H_

#include <map>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace paxmere {

class MemoryMachine : public SimPlatform {
 public:
  std::map<std::string, std::string> files;
  // Every write fails and changes nothing, as on a full disk.
  bool writesFail = false;

  bool ReadFile(const std::string& name, std::string* contents,
                std::string* error) override {
    auto it = files.find(name);
    if (it == files.end()) {
      *error = "No such file or directory";
      return false;
    }
    *contents = it->second;
    return true;
  }
  bool WriteFile(const std::string& name, const std::string& contents, bool,
                 std::string* error) override {
    if (writesFail) {
      if (error) *error = "No space left on device";
      return false;
    }
    files[name] = contents;
    return true;
  }
  std::vector<DirEntry> ListDirectory() override {
    std::vector<DirEntry> entries;
    for (const auto& [name, contents] : files) {
      entries.push_back({name, false});
    }
    return entries;
  }
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_FUZZ_MEMORY_MACHINE_H_
