#include "files/posix_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace paxmere {

namespace {

// nullptr, with the reason of the call that just failed.
std::unique_ptr<FileReader> Failed(std::string* error) {
  if (error) *error = std::strerror(errno);
  return nullptr;
}

// Reads an open regular file, holding the reads to the bound it was opened
// with.
class PosixFileReader : public FileReader {
 public:
  PosixFileReader(int fd, size_t maxBytes) : fd_(fd), left_(maxBytes) {}
  ~PosixFileReader() override { ::close(fd_); }
  PosixFileReader(const PosixFileReader&) = delete;
  PosixFileReader& operator=(const PosixFileReader&) = delete;

  long Read(char* buffer, size_t size, std::string* error) override {
    if (grown_) return TooLarge(error);
    // One byte more than the bound still allows shows a file that has grown
    // past it since it was opened; what comes before it is still read.
    size_t ask = left_ < size ? left_ + 1 : size;
    ssize_t n;
    do {
      n = ::read(fd_, buffer, ask);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      Failed(error);
      return -1;
    }
    size_t got = static_cast<size_t>(n);
    if (got > left_) {
      grown_ = true;
      got = left_;
      if (got == 0) return TooLarge(error);
    }
    left_ -= got;
    return static_cast<long>(got);
  }

 private:
  static long TooLarge(std::string* error) {
    if (error) *error = std::strerror(EFBIG);
    return -1;
  }

  int fd_;
  size_t left_;         // bytes the bound still allows
  bool grown_ = false;  // the file went on beyond them
};

// nullptr, with the reason why a file of that kind is not read.
std::unique_ptr<FileReader> NotRegular(const struct stat& st,
                                       std::string* error) {
  if (error) {
    *error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<FileReader> PosixOpenFile(const std::string& name,
                                          size_t maxBytes, std::string* error) {
  // Looked at before it is opened, as opening a device may act by itself (a
  // serial port raises DTR, a tape rewinds); the look after the open is the
  // one that counts, should the name have changed in between.
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return Failed(error);
  if (!S_ISREG(st.st_mode)) return NotRegular(st, error);
  // Without O_NONBLOCK a FIFO would wait here for a writer, and without
  // O_NOCTTY a terminal could become the program's controlling one.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(error);
  auto reader = std::make_unique<PosixFileReader>(fd, maxBytes);
  if (::fstat(fd, &st) != 0) return Failed(error);
  if (!S_ISREG(st.st_mode)) return NotRegular(st, error);
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
    if (error) *error = std::strerror(EFBIG);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return Failed(error);
  }
  return reader;
}

}  // namespace paxmere
