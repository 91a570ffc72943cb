#include "files/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace paxmere {
namespace {

TEST(FileNamesTest, OnlyNamesOfTheWorkingDirectoryPass) {
  const char* kLong = "is longer than the 255 bytes of a file name";
  const char* kCut =
      "is so long that the 255 bytes of a file name would cut off its "
      "extension";
  struct Case {
    std::string base;
    const char* extension;
    const char* fault;  // nullptr: a name of the working directory
  };
  const Case cases[] = {
      {"TRAIN", ".CFG", nullptr},
      {"GRÜSSE.TXT", "", nullptr},  // UTF-8, as the browser's names are
      {"...", "", nullptr},
      {".hidden", "", nullptr},
      {"", ".QSO", nullptr},  // the file ".QSO"
      {"", "", "is empty"},
      {".", "", "is \".\" or \"..\""},
      {"..", ".CFG", "is \".\" or \"..\""},
      {"../X", ".CFG", "holds a \"/\""},
      {"/etc/passwd", "", "holds a \"/\""},
      {"dir/", "", "holds a \"/\""},
      {"TAB\tNAME", "", "holds a control character"},
      {std::string("NUL\0X", 5), ".TXT", "holds a control character"},
      {"DEL\x7F", "", "holds a control character"},
      {std::string(255, 'L'), "", nullptr},
      {std::string(251, 'L'), ".TXT", nullptr},
      {std::string(256, 'L'), "", kLong},
      {std::string(252, 'L'), ".TXT", kCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + c.extension);
    const char* fault = FileNameFault(c.base, c.extension);
    EXPECT_EQ(fault ? std::string(fault) : "(none)",
              c.fault ? std::string(c.fault) : "(none)");
  }
}

}  // namespace
}  // namespace paxmere
