#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace paxmere {

namespace {

void (*writePointHook)(WritePoint) = nullptr;

void Reached(WritePoint point) {
  if (writePointHook != nullptr) writePointHook(point);
}

bool WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// False, with the reason of the call that just failed.
bool Failed(std::string* error) {
  if (error) *error = std::strerror(errno);
  return false;
}

}  // namespace

bool PosixWriteFile(const std::string& name, const std::string& contents,
                    bool atomic, std::string* error) {
  std::string target = atomic ? name + ".new" : name;
  int fd =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(error);
  // Each failure keeps the reason of the call that failed first.
  Reached(WritePoint::kBeforeWrite);
  bool ok = WriteAll(fd, contents) || Failed(error);
  Reached(WritePoint::kAfterWrite);
  if (atomic && ok && ::fsync(fd) != 0) ok = Failed(error);
  if (::close(fd) != 0 && ok) ok = Failed(error);
  if (!atomic) return ok;
  if (ok) {
    Reached(WritePoint::kBeforeRename);
    if (::rename(target.c_str(), name.c_str()) != 0) ok = Failed(error);
  }
  if (ok) {
    Reached(WritePoint::kAfterRename);
    return true;
  }
  ::unlink(target.c_str());
  return false;
}

void SetWritePointHook(void (*hook)(WritePoint point)) {
  writePointHook = hook;
}

std::vector<DirEntry> PosixListDirectory() {
  std::vector<DirEntry> entries;
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return entries;
  while (struct dirent* e = ::readdir(dir)) {
    DirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    if (::stat(e->d_name, &st) == 0) entry.isDirectory = S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

}  // namespace paxmere
