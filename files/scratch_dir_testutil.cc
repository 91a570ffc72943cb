/*
 * Makes a temporary directory for a test and deletes it afterwards, and can move the whole process
 * into it and back.
 */
#include "files/scratch_dir_testutil.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace paxmere {

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/paxmere-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  // When mkdtemp fails the path is /tmp itself, which the destructor takes as its sign to delete
  // nothing.
  path_ = made != nullptr ? made : "/tmp";
}

ScratchDir::~ScratchDir() {
  if (path_ == "/tmp") return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool ScratchDir::Has(const std::string& file) const {
  return std::filesystem::exists(path_ + "/" + file);
}

bool ScratchDir::CopyIn(const std::string& source) const {
  std::filesystem::path from(source);
  std::error_code error;
  // A source of a/b.txt lands as b.txt directly under path_, replacing one already there.
  return std::filesystem::copy_file(
      from, std::filesystem::path(path_) / from.filename(),
      std::filesystem::copy_options::overwrite_existing, error);
}

InScratchDir::InScratchDir() : home_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_.path());
}

// This body runs before dir_ is destroyed, so the process has left the directory by the time it is
// removed.
InScratchDir::~InScratchDir() { std::filesystem::current_path(home_); }

void InScratchDir::Put(const std::string& name, const std::string& contents) {
  std::ofstream(name, std::ios::binary) << contents;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace paxmere
