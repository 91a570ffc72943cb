#include "app/settings/setting_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/settings/sim_machine_testutil.h"
#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"
#include "runtime/text_file.h"

namespace paxmere {
namespace {

// In a real directory: what a name reaches there is the point.
class SettingFileTest : public ::testing::Test {
 protected:
  void SetUp() override { machine_.sim().UseFiles(&files_); }
  void TearDown() override { machine_.sim().UseFiles(nullptr); }

  InScratchDir dir_;
  DirectoryFiles files_;
  SimMachine machine_;
};

// Each of these would reach a file (here every one exists) if the name
// were used as given.
TEST_F(SettingFileTest, OnlyPlainBaseNamesOpen) {
  std::filesystem::create_directory("sub");
  InScratchDir::Put("sub/STORY.TXT", "beside\r\n");
  InScratchDir::Put("STORY.TXT", "here\r\n");
  InScratchDir::Put("BARE", "no extension\r\n");
  InScratchDir::Put("\x01STORY.TXT", "control\r\n");
  InScratchDir::Put("STORY\x7F.TXT", "delete\r\n");
  InScratchDir::Put("..TXT", "dot\r\n");
  InScratchDir::Put("...TXT", "dots\r\n");
  std::string absolute = (std::filesystem::current_path() / "BARE").string();
  std::string longest(251, 'L');
  InScratchDir::Put(longest + ".TXT", "fits\r\n");
  InScratchDir::Put(std::string(252, 'L') + ".TX", "cut\r\n");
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
    EXPECT_EQ(OpenSettingFile(ShortString(c.base), ".TXT", SIZE_MAX, &file),
              c.opens);
    if (c.opens) file.Close();
  }
}

}  // namespace
}  // namespace paxmere
