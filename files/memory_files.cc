/*
 * Keeps a directory as a map from exact names to shared, unchanging strings, and answers the file
 * calls from it. A write never alters a string: it puts a new one in the entry, so a reader keeps
 * the one it was opened on. Appending builds the whole new contents and passes them to WriteFile,
 * which makes the checks on the name.
 */
#include "files/memory_files.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/temp_names.h"

namespace paxmere {

namespace {

// What the directory itself holds for every listing: itself and its
// parent.
bool IsDirectoryName(const std::string& name) {
  return name == "." || name == "..";
}

// "." and ".." pass this test, so callers check for them separately.
bool Nameable(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
}

// Reads a file as it was when it was opened.
class MemoryReader : public FileReader {
 public:
  explicit MemoryReader(std::shared_ptr<const std::string> contents)
      : contents_(std::move(contents)) {}

  long Read(char* buffer, size_t size, std::string*) override {
    // pos_ never passes the end, where copy would throw; at the end it copies 0 bytes. Five bytes
    // read through a buffer of 4 give 4, 1, then 0.
    size_t n = contents_->copy(buffer, size, pos_);
    pos_ += n;
    return static_cast<long>(n);
  }

 private:
  std::shared_ptr<const std::string> contents_;
  size_t pos_ = 0;
};

}  // namespace

// Checks nothing: even a directory of that name is replaced. WriteFile does its refusing before it
// calls this.
void MemoryFiles::Put(const std::string& name, std::string contents) {
  entries_[name] = {std::make_shared<const std::string>(std::move(contents)),
                    false};
}

void MemoryFiles::MakeDirectory(const std::string& name) {
  entries_[name] = {std::make_shared<const std::string>(), true};
}

bool MemoryFiles::Has(const std::string& name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && !it->second.isDirectory;
}

std::string MemoryFiles::Get(const std::string& name) const {
  return Has(name) ? *entries_.at(name).contents : "";
}

std::unique_ptr<FileReader> MemoryFiles::OpenFile(const std::string& name,
                                                  size_t maxBytes,
                                                  std::string* error) {
  auto it = Nameable(name) ? entries_.find(name) : entries_.end();
  bool directory =
      IsDirectoryName(name) || (it != entries_.end() && it->second.isDirectory);
  // The order matters: "." may have no entry yet is a directory, and the size can be looked at
  // only once an entry is known to exist. A file of exactly maxBytes opens.
  int refusal = directory                                ? EISDIR
                : it == entries_.end()                   ? ENOENT
                : it->second.contents->size() > maxBytes ? EFBIG
                                                         : 0;
  if (refusal != 0) {
    if (error) *error = std::strerror(refusal);
    return nullptr;
  }
  return std::make_unique<MemoryReader>(it->second.contents);
}

bool MemoryFiles::WriteFile(const std::string& name,
                            const std::string& contents, bool,
                            std::string* error) {
  // Written at once and whole, so an atomic write is no different.
  auto it = Nameable(name) ? entries_.find(name) : entries_.end();
  bool directory =
      IsDirectoryName(name) || (it != entries_.end() && it->second.isDirectory);
  if (!Nameable(name) || directory) {
    if (error) *error = std::strerror(directory ? EISDIR : ENOENT);
    return false;
  }
  if (name.size() > kMaxFileNameBytes) {
    if (error) *error = std::strerror(ENAMETOOLONG);
    return false;
  }
  Put(name, contents);
  return true;
}

bool MemoryFiles::AppendLine(const std::string& name, const std::string& line,
                             size_t maxBytes, std::string* error) {
  // Written at once, so no other append comes between the read and the
  // write.
  std::string contents = Get(name);
  // Only '\n' ends a line, so a lone '\r' gets "\r\n" after it. "by hand" plus "next" comes to 7 +
  // 2 + 4 + 2 = 15 bytes, all counted against maxBytes.
  if (!contents.empty() && contents.back() != '\n') contents += "\r\n";
  contents += line;
  contents += "\r\n";
  if (contents.size() > maxBytes) {
    if (error) *error = std::strerror(EFBIG);
    return false;
  }
  // Get gave "" for a missing file, a directory or an impossible name alike; the first is created
  // here, the others are refused.
  return WriteFile(name, contents, true, error);
}

void MemoryFiles::RemoveLeftovers(const std::string&) {
  // One directory, without links: the leftovers are all here.
  std::erase_if(entries_, [](const auto& entry) {
    // A directory stays, even under a temporary file's name.
    return !entry.second.isDirectory && IsTempName(entry.first);
  });
}

std::vector<DirEntry> MemoryFiles::ListDirectory() {
  std::vector<DirEntry> entries = {{".", true}, {"..", true}};
  for (const auto& [name, entry] : entries_) {
    entries.push_back({name, entry.isDirectory});
  }
  return entries;
}

}  // namespace paxmere
