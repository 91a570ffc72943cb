#include "files/posix_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

// The whole file, or the reason why it could not be read.
std::string Read(const std::string& name, size_t maxBytes = 1 << 20) {
  std::string contents, error;
  if (!ReadAll(PosixOpenFile(name, maxBytes, &error), &contents, &error)) {
    return "refused: " + error;
  }
  return contents;
}

void MakeSocket(const std::string& name) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);
  ::close(fd);
}

// Whatever lies under a file's name, opening it returns at once (a FIFO
// without a writer would block an ordinary open for ever), and only a
// regular file, or a link to one, is read.
TEST(PosixReaderTest, OnlyRegularFilesAreRead) {
  InScratchDir here;
  InScratchDir::Put("STORY.TXT", "text\r\n");
  ASSERT_EQ(::mkfifo("FIFO.TXT", 0644), 0);
  ASSERT_EQ(::mkdir("DIR.TXT", 0755), 0);
  MakeSocket("SOCKET.TXT");
  std::filesystem::create_symlink("STORY.TXT", "LINK.TXT");
  std::filesystem::create_symlink("FIFO.TXT", "TOFIFO.TXT");
  std::filesystem::create_symlink("/dev/zero", "ZERO.TXT");
  std::filesystem::create_symlink("/dev/null", "NULL.TXT");
  struct Case {
    const char* name;
    std::string read;
  };
  const Case cases[] = {
      {"STORY.TXT", "text\r\n"},
      {"LINK.TXT", "text\r\n"},
      {"FIFO.TXT", "refused: Not a regular file"},
      {"TOFIFO.TXT", "refused: Not a regular file"},
      {"ZERO.TXT", "refused: Not a regular file"},
      {"NULL.TXT", "refused: Not a regular file"},
      {"SOCKET.TXT", "refused: Not a regular file"},
      {"DIR.TXT", "refused: Is a directory"},
      {"MISSING.TXT", "refused: No such file or directory"},
  };
  // Should an open ever wait, the alarm ends the test instead of hanging.
  ::alarm(10);
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.name), c.read) << c.name;
  }
  ::alarm(0);
}

TEST(PosixReaderTest, AFileBeyondItsBoundIsRefused) {
  InScratchDir here;
  InScratchDir::Put("FOUR", "abcd");
  InScratchDir::Put("EMPTY", "");
  EXPECT_EQ(Read("FOUR", 4), "abcd");
  EXPECT_EQ(Read("FOUR", 3), "refused: File too large");
  EXPECT_EQ(Read("EMPTY", 0), "");
  EXPECT_EQ(Read("FOUR", 0), "refused: File too large");
}

// The bound holds for what is read, not only for the size at the open: a
// file that grows while it is read fails where it passes its bound.
TEST(PosixReaderTest, AFileGrownBeyondItsBoundFailsThere) {
  InScratchDir here;
  InScratchDir::Put("GROWS", "abcd");
  std::string error;
  std::unique_ptr<FileReader> reader = PosixOpenFile("GROWS", 6, &error);
  ASSERT_NE(reader, nullptr) << error;
  std::ofstream("GROWS", std::ios::app) << "efghij";
  char buffer[4];
  std::string read;
  long n;
  while ((n = reader->Read(buffer, sizeof buffer, &error)) > 0) {
    read.append(buffer, n);
  }
  EXPECT_EQ(n, -1);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(read, "abcdef");
}

}  // namespace
}  // namespace paxmere
