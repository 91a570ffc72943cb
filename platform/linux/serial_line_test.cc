#include "platform/linux/serial_line.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace paxmere {
namespace {

TEST(SerialLineTest, ADeviceThatCannotBeUsedReadsAsNothingAttached) {
  struct Case {
    const char* path;
    int err;
    const char* says;
  };
  const Case cases[] = {
      {"/dev/no-such-tty", ENOENT, "cannot open /dev/no-such-tty"},
      {"/dev/null", ENOTTY, "/dev/null is not a serial port"},
  };
  for (const Case& c : cases) {
    SerialLine line(c.path);
    EXPECT_FALSE(line.Open()) << c.path;
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.errorNumber(), c.err) << line.error();
    EXPECT_NE(line.error().find(c.says), std::string::npos) << line.error();
    // Both contacts read closed: the connection test fails.
    EXPECT_EQ(line.status(), 0);
    line.WriteControl(kLineRts);  // stored, goes nowhere
    EXPECT_EQ(line.control(), kLineRts);
  }
}

}  // namespace
}  // namespace paxmere
