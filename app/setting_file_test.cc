#include "app/setting_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/drill_scratch_dir.h"
#include "platform/sim/sim_platform.h"
#include "screen/text_file.h"

namespace paxmere {
namespace {

class SettingFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetHost(&sim_); }
  void TearDown() override { SetHost(nullptr); }

  ScratchDir dir_;
  SimPlatform sim_;
};

// Each of these would reach a file (here every one exists) if the name
// were used as given.
TEST_F(SettingFileTest, OnlyPlainBaseNamesOpen) {
  std::filesystem::create_directory("sub");
  ScratchDir::Put("sub/STORY.TXT", "beside\r\n");
  ScratchDir::Put("STORY.TXT", "here\r\n");
  ScratchDir::Put("BARE", "no extension\r\n");
  ScratchDir::Put("\x01STORY.TXT", "control\r\n");
  ScratchDir::Put("STORY\x7F.TXT", "delete\r\n");
  ScratchDir::Put("..TXT", "dot\r\n");
  ScratchDir::Put("...TXT", "dots\r\n");
  std::string absolute = (std::filesystem::current_path() / "BARE").string();
  std::string longest(251, 'L');
  ScratchDir::Put(longest + ".TXT", "fits\r\n");
  ScratchDir::Put(std::string(252, 'L') + ".TX", "cut\r\n");
  struct Case {
    std::string base;
    bool opens;
  };
  const Case cases[] = {
      {"STORY", true},
      {"story", true},
      {longest, true},
      {"sub/STORY", false},
      {"../" + std::filesystem::current_path().filename().string() + "/STORY",
       false},
      // So many slashes that the extension is cut off: any file at all.
      {std::string(255 - absolute.size(), '/') + absolute, false},
      {std::string(252, 'L'), false},      // leaves ".TX"
      {std::string("BARE\0X", 6), false},  // the NUL would end the name
      {"\x01STORY", false},
      {"STORY\x7F", false},
      {".", false},
      {"..", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    TextFile file;
    EXPECT_EQ(OpenSettingFile(ShortString(c.base), ".TXT", &file), c.opens);
    if (c.opens) file.Close();
  }
}

}  // namespace
}  // namespace paxmere
