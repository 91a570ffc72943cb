#include "files/posix_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/ascii_case.h"
#include "files/temp_names.h"

namespace paxmere {

namespace {

// As many links as the kernel itself follows in one lookup.
constexpr int kMaxLinks = 40;
// Fresh names a write tries before it gives up: every one taken means
// someone is filling the directory on purpose.
constexpr int kNameTries = 100;

void (*writePointHook)(WritePoint) = nullptr;
uint64_t (*tempRandomHook)() = nullptr;

void Reached(WritePoint point) {
  if (writePointHook != nullptr) writePointHook(point);
}

// The code of a FIFO, a device or a socket in a file's place, which the
// system would call EINVAL ("Invalid argument"), saying nothing of why.
constexpr int kNotRegular = -1;

// False, with code as the reason.
bool Failed(int code, std::string* error) {
  if (error) {
    *error = code == kNotRegular ? "Not a regular file" : std::strerror(code);
  }
  return false;
}

uint64_t RandomNumber() {
  if (tempRandomHook != nullptr) return tempRandomHook();
  uint64_t value = 0;
  // getentropy rather than getrandom: Emscripten's C library has only it.
  if (getentropy(&value, sizeof value) == 0) return value;
  // Without the system's source a name is still made exclusively, it is
  // only easier to guess.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<uint64_t>(now.tv_sec) << 30) ^
         static_cast<uint64_t>(now.tv_nsec) ^
         (static_cast<uint64_t>(getpid()) << 40);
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

// A path as its directory and its last name.
struct Place {
  std::string dir;
  std::string base;
};

Place Split(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file that name leads to through its symbolic links, which need not
// exist. False with the reason when a link cannot be read or they loop.
bool FollowLinks(const std::string& name, std::string* path, int* code) {
  *path = name;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinks) {
      *code = ELOOP;
      return false;
    }
    char target[PATH_MAX];
    ssize_t n = ::readlink(path->c_str(), target, sizeof target);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof target)) {
      *code = n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
      return false;
    }
    std::string next(target, static_cast<size_t>(n));
    Place place = Split(*path);
    if (next[0] != '/' && place.dir != ".") next = place.dir + "/" + next;
    *path = next;
  }
}

// Whether the file base in dir, as it stands, may be replaced; the reason
// why not in code. A missing file may.
bool Replaceable(int dir, const std::string& base, struct stat* old,
                 bool* exists, int* code) {
  *exists = ::fstatat(dir, base.c_str(), old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!*exists) {
    *code = errno;
    return errno == ENOENT;
  }
  if (!S_ISREG(old->st_mode)) {
    *code = S_ISDIR(old->st_mode) ? EISDIR : kNotRegular;
    return false;
  }
  // Root may write any file, but a file with no write bit at all is one
  // its owner meant to keep: editors refuse to replace it as well.
  if (::faccessat(dir, base.c_str(), W_OK, AT_EACCESS) != 0) {
    *code = errno;
    return false;
  }
  if ((old->st_mode & 0222) == 0) {
    *code = EACCES;
    return false;
  }
  return true;
}

// Makes a temporary file for base in dir: its descriptor, or -1 with the
// reason in code.
int MakeTemp(int dir, const std::string& base, std::string* temp, int* code) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    *temp = TempNameFor(base, RandomNumber());
    // O_EXCL refuses any name that exists, a planted link included, and
    // O_NOFOLLOW says so once more.
    int fd = ::openat(dir, temp->c_str(),
                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  *code = errno;
  return -1;
}

// The directory a file lies in, opened; -1 when it cannot be.
int OpenDirectoryOf(const Place& place) {
  return ::open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void RemoveLeftoversIn(int dir) {
  int listed = ::dup(dir);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  std::vector<std::string> leftovers;
  while (struct dirent* e = ::readdir(entries)) {
    if (IsTempName(e->d_name)) leftovers.push_back(e->d_name);
  }
  ::closedir(entries);
  for (const std::string& name : leftovers) {
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
      ::unlinkat(dir, name.c_str(), 0);
    }
  }
}

// Why a file of the kind of st is neither replaced nor appended to; 0
// when it may be.
int RefusalOf(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
  return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// Appends to fd, which is locked, holding the file's size when it locked it.
bool AppendLocked(int fd, off_t size, const std::string& line,
                  size_t maxBytes, std::string* error) {
  std::string text;
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1) {
    return Failed(errno, error);
  }
  if (last != '\n') text = "\r\n";
  text += line;
  text += "\r\n";
  if (static_cast<uintmax_t>(size) + text.size() > maxBytes) {
    return Failed(EFBIG, error);
  }
  if (WriteAll(fd, text) && ::fsync(fd) == 0) return true;
  // A line cut short by a full disk is taken back, so that no reader ever
  // meets it and the file is as it was.
  int code = errno;
  if (::ftruncate(fd, size) == 0) ::fsync(fd);
  return Failed(code, error);
}

// A file the append made is only as lasting as its name: the directory
// that holds the name is flushed too. Where that cannot be done the line
// is still in the file, so nothing is reported.
void SyncDirectoryOf(const std::string& name) {
  std::string path;
  int code = 0;
  if (!FollowLinks(name, &path, &code)) return;
  int dir = OpenDirectoryOf(Split(path));
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// Opens and locks the file name for appending: its descriptor, with its
// size in *size, or -1 with the reason in code.
int OpenLocked(const std::string& name, off_t* size, int* code) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    // Looked at before it is opened, as opening a device may act by
    // itself; O_NONBLOCK keeps a FIFO put there in between from waiting.
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && (*code = RefusalOf(st)) != 0) {
      return -1;
    }
    int fd = ::open(name.c_str(),
                    O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY |
                        O_CLOEXEC,
                    0644);
    if (fd < 0) {
      *code = errno;
      return -1;
    }
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    struct stat now;
    if (locked != 0 || ::fstat(fd, &st) != 0) {
      *code = errno;
      ::close(fd);
      return -1;
    }
    if ((*code = RefusalOf(st)) != 0) {
      ::close(fd);
      return -1;
    }
    // A file renamed over the name while this one waited for the lock is
    // the one readers see: a line added to the old one would be lost.
    if (::stat(name.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino) {
      *size = st.st_size;
      return fd;
    }
    ::close(fd);
  }
  *code = EAGAIN;
  return -1;
}

}  // namespace

bool PosixAppendLine(const std::string& name, const std::string& line,
                     size_t maxBytes, std::string* error) {
  if (name.empty()) return Failed(ENOENT, error);
  // Refused before the open could make an empty file for it.
  if (line.size() + 2 > maxBytes) return Failed(EFBIG, error);
  off_t size = 0;
  int code = 0;
  int fd = OpenLocked(name, &size, &code);
  if (fd < 0) return Failed(code, error);
  bool ok = AppendLocked(fd, size, line, maxBytes, error);
  if (::close(fd) != 0 && ok) ok = Failed(errno, error);
  if (ok && size == 0) SyncDirectoryOf(name);
  return ok;
}

PosixReplacement::~PosixReplacement() {
  Abandon();
  if (dir_ >= 0) ::close(dir_);
}

bool PosixReplacement::Begin(const std::string& name, std::string* error) {
  Abandon();
  if (dir_ >= 0) ::close(dir_);
  dir_ = -1;
  if (name.empty()) return Failed(ENOENT, error);
  std::string path;
  int code = 0;
  if (!FollowLinks(name, &path, &code)) return Failed(code, error);
  Place place = Split(path);
  if (place.base.empty() || place.base == "." || place.base == "..") {
    return Failed(EISDIR, error);
  }
  dir_ = OpenDirectoryOf(place);
  if (dir_ < 0) return Failed(errno, error);
  base_ = place.base;
  struct stat old;
  bool exists = false;
  if (!Replaceable(dir_, base_, &old, &exists, &code)) {
    return Failed(code, error);
  }
  fd_ = MakeTemp(dir_, base_, &temp_, &code);
  if (fd_ < 0) return Failed(code, error);
  pending_ = true;
  if (exists) {
    // The new file is the old one's: its owner where that can be given
    // (root can), and its permissions before a byte of it is written.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      // Not allowed: the new file stays the writer's, as editors leave it.
    }
    if (::fchmod(fd_, old.st_mode & 0777) != 0) {
      code = errno;
      Abandon();
      return Failed(code, error);
    }
  }
  Reached(WritePoint::kBeforeWrite);
  return true;
}

bool PosixReplacement::Commit(bool durable, std::string* error) {
  if (fd_ < 0) return Failed(EBADF, error);
  Reached(WritePoint::kAfterWrite);
  // Each failure keeps the reason of the call that failed first.
  bool ok = true;
  if (durable && ::fsync(fd_) != 0) ok = Failed(errno, error);
  if (::close(fd_) != 0 && ok) ok = Failed(errno, error);
  fd_ = -1;
  if (ok) {
    Reached(WritePoint::kBeforeRename);
    if (::renameat(dir_, temp_.c_str(), dir_, base_.c_str()) != 0) {
      ok = Failed(errno, error);
    }
  }
  if (!ok) {
    Abandon();
    return false;
  }
  pending_ = false;
  Reached(WritePoint::kAfterRename);
  // The rename itself lasts only once the directory is on the disk. A
  // file system that cannot flush a directory says EINVAL: nothing to do.
  if (durable && ::fsync(dir_) != 0 && errno != EINVAL) {
    return Failed(errno, error);
  }
  return true;
}

void PosixReplacement::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pending_) ::unlinkat(dir_, temp_.c_str(), 0);
  pending_ = false;
}

void PosixReplacement::RemoveTemporaryFromSignal() const {
  if (pending_) ::unlinkat(dir_, temp_.c_str(), 0);
}

bool PosixWriteTarget(const std::string& name, std::string* path,
                      std::string* error) {
  int code = 0;
  return FollowLinks(name, path, &code) || Failed(code, error);
}

bool PosixWritesOver(const std::string& name, const std::string& other) {
  std::string target;
  int code = 0;
  if (!FollowLinks(name, &target, &code)) return false;
  auto same = [](const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  };
  if (same(target, other)) return true;
  Place written = Split(target);
  Place read = Split(other);
  return SameIgnoringCase(written.base, read.base) &&
         same(written.dir, read.dir);
}

bool PosixWriteFile(const std::string& name, const std::string& contents,
                    bool durable, std::string* error) {
  PosixReplacement replacement;
  if (!replacement.Begin(name, error)) return false;
  if (!WriteAll(replacement.descriptor(), contents)) {
    int code = errno;
    replacement.Abandon();
    return Failed(code, error);
  }
  return replacement.Commit(durable, error);
}

void PosixRemoveLeftovers(const std::string& name) {
  int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) return;
  RemoveLeftoversIn(here);
  std::string path;
  int code = 0;
  int there =
      FollowLinks(name, &path, &code) ? OpenDirectoryOf(Split(path)) : -1;
  struct stat a, b;
  if (there >= 0 && ::fstat(here, &a) == 0 && ::fstat(there, &b) == 0 &&
      (a.st_dev != b.st_dev || a.st_ino != b.st_ino)) {
    RemoveLeftoversIn(there);
  }
  if (there >= 0) ::close(there);
  ::close(here);
}

void SetWritePointHook(void (*hook)(WritePoint point)) {
  writePointHook = hook;
}

void SetTempRandomHook(uint64_t (*random)()) { tempRandomHook = random; }

}  // namespace paxmere
