#include "app/records/qso_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/records/records_machine_testutil.h"
#include "app/settings/file_bounds.h"
#include "app/settings/settings.h"
#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

class QsoTableTest : public ::testing::Test {
 protected:
  void SetUp() override { settings.qsoFile = "CALLS"; }
  void Put(const std::string& name, const std::string& contents) {
    machine_.files().Put(name, contents);
  }

  RecordsMachine machine_;
};

TEST_F(QsoTableTest, ReadsTheFirst20LinesCutTo15Characters) {
  std::string text = "qz1ab\r\nABCDEFGHIJKLMNOPQRST\r\n\r\n";
  for (int i = 4; i <= 25; ++i) text += "C" + std::to_string(i) + "\r\n";
  Put("CALLS.QSO", text);
  LoadQsoFile();
  ASSERT_EQ(QsoCount, 20);
  EXPECT_EQ(QsoTable[0].str(), "qz1ab");  // upper case only when used
  EXPECT_EQ(QsoTable[1].str(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(QsoTable[2].str(), "");
  EXPECT_EQ(QsoTable[19].str(), "C20");
}

TEST_F(QsoTableTest, LastLineWithoutLineEndAndNameInAnyCase) {
  Put("calls.qso", "W1AW\nDL1ABC");
  LoadQsoFile();
  ASSERT_EQ(QsoCount, 2);
  EXPECT_EQ(QsoTable[1].str(), "DL1ABC");
}

TEST_F(QsoTableTest, MissingOrEmptyFileLoadsNothing) {
  Put("CALLS.QSO", "W1AW\r\n");
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 1);
  settings.qsoFile = "NONE";
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 0);
  Put("EMPTY.QSO", "");
  settings.qsoFile = "EMPTY";
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 0);
}

TEST_F(QsoTableTest, AFileBeyondItsBoundLoadsNothing) {
  std::string text = "W1AW\r\n";
  text.resize(kMaxQsoListBytes, '\n');
  Put("CALLS.QSO", text);
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 20);
  Put("CALLS.QSO", text + '\n');
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 0);
}

// A hand-edited qsoFile reaches only the working directory.
TEST_F(QsoTableTest, ANameWithAPathLoadsNothing) {
  InScratchDir dir;
  DirectoryFiles files;
  machine_.sim().UseFiles(&files);
  std::filesystem::create_directory("sub");
  InScratchDir::Put("sub/CALLS.QSO", "W1AW\r\n");
  settings.qsoFile = "sub/CALLS";
  LoadQsoFile();
  EXPECT_EQ(QsoCount, 0);
  machine_.sim().UseFiles(nullptr);
}

}  // namespace
}  // namespace paxmere
