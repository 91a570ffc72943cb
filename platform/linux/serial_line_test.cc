/*
 * Checks that opening a path that is missing, a directory or no terminal fails with the right
 * errno and wording, and leaves the line reading as a port with nothing attached.
 */
#include "platform/linux/serial_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

TEST(SerialLineTest, ADeviceThatCannotBeUsedReadsAsNothingAttached) {
  ScratchDir dir;
  const std::string file = dir.path() + "/ttyUSB0";
  // An empty regular file opens without trouble, so this case fails at TIOCMGET, as /dev/null
  // does; the other two already fail in open.
  std::ofstream{file};
  struct Case {
    std::string path;
    int err;
    std::string says;
  };
  const Case cases[] = {
      {"/dev/no-such-tty", ENOENT,
       "/dev/no-such-tty: No such file or directory"},
      {"/dev/null", ENOTTY,
       "/dev/null: not a serial port (Inappropriate ioctl for device)"},
      {file, ENOTTY,
       file + ": not a serial port (Inappropriate ioctl for device)"},
      {dir.path(), EISDIR, dir.path() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    SerialLine line(c.path);
    EXPECT_FALSE(line.Open()) << c.path;
    EXPECT_FALSE(line.isOpen());
    // Only a read failing after a successful Open sets lost().
    EXPECT_FALSE(line.lost());
    EXPECT_EQ(line.errorNumber(), c.err) << line.error();
    EXPECT_EQ(line.error(), c.says);
    // Both contacts read closed: the connection test fails.
    EXPECT_EQ(line.status(), 0);
    line.WriteControl(kLineRts);  // stored, goes nowhere
    EXPECT_EQ(line.control(), kLineRts);
  }
}

}  // namespace
}  // namespace paxmere
