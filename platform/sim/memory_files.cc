/*
 * Keeps a single flat directory in a map from name to contents, and refuses what a real directory
 * would refuse, with the same errno texts. Reads and writes look a name up in the same way; Put
 * and MakeDirectory skip those checks and replace whatever the name held.
 */
#include "platform/sim/memory_files.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/temp_names.h"

namespace paxmere {

namespace {

// What the directory itself holds for every listing: itself and its
// parent.
bool IsDirectoryName(const std::string& name) {
  return name == "." || name == "..";
}

bool Nameable(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

void MemoryFiles::Put(const std::string& name, std::string contents) {
  entries_[name] = {std::move(contents), false};
}

void MemoryFiles::MakeDirectory(const std::string& name) {
  entries_[name] = {"", true};
}

bool MemoryFiles::Has(const std::string& name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && !it->second.isDirectory;
}

std::string MemoryFiles::Get(const std::string& name) const {
  return Has(name) ? entries_.at(name).contents : "";
}

bool MemoryFiles::ReadFile(const std::string& name, std::string* contents,
                           std::string* error) {
  // Cleared first, so that a refused read leaves no old contents with the caller.
  contents->clear();
  auto it = Nameable(name) ? entries_.find(name) : entries_.end();
  bool directory =
      IsDirectoryName(name) || (it != entries_.end() && it->second.isDirectory);
  if (directory || it == entries_.end()) {
    if (error) *error = std::strerror(directory ? EISDIR : ENOENT);
    return false;
  }
  *contents = it->second.contents;
  return true;
}

bool MemoryFiles::WriteFile(const std::string& name,
                            const std::string& contents, bool,
                            std::string* error) {
  // Written at once and whole, so an atomic write is no different.
  auto it = Nameable(name) ? entries_.find(name) : entries_.end();
  // The names "." and ".." have no entry in the map, so they are recognised by name and give
  // EISDIR. An empty name, or one with a slash, gives ENOENT.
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

void MemoryFiles::RemoveLeftovers(const std::string&) {
  // One directory, without links: the leftovers are all here.
  std::erase_if(entries_, [](const auto& entry) {
    // A directory stays even when its name has the form of a temporary file's.
    return !entry.second.isDirectory && IsTempName(entry.first);
  });
}

std::vector<DirEntry> MemoryFiles::ListDirectory() {
  // These two are made up for each listing and not stored.
  std::vector<DirEntry> entries = {{".", true}, {"..", true}};
  for (const auto& [name, entry] : entries_) {
    entries.push_back({name, entry.isDirectory});
  }
  return entries;
}

}  // namespace paxmere
