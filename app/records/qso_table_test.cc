/*
 * Loads QSO files into one table per test, from the simulated machine's files or, for the path
 * test, from a real scratch directory.
 */
#include "app/records/qso_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/settings/file_bounds.h"
#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

class QsoTableTest : public ::testing::Test {
 protected:
  void Put(const std::string& name, const std::string& contents) {
    machine_.files().Put(name, contents);
  }

  SimMachine machine_;
  QsoCalls calls_;
};

TEST_F(QsoTableTest, ReadsTheFirst20LinesCutTo15Characters) {
  std::string text = "qz1ab\r\nABCDEFGHIJKLMNOPQRST\r\n\r\n";
  for (int i = 4; i <= 25; ++i) text += "C" + std::to_string(i) + "\r\n";
  Put("CALLS.QSO", text);
  LoadQsoFile(calls_, "CALLS");
  ASSERT_EQ(calls_.QsoCount, 20);
  EXPECT_EQ(calls_.QsoTable[0].str(), "qz1ab");  // upper case only when used
  EXPECT_EQ(calls_.QsoTable[1].str(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(calls_.QsoTable[2].str(), "");
  EXPECT_EQ(calls_.QsoTable[19].str(), "C20");
}

TEST_F(QsoTableTest, LastLineWithoutLineEndAndNameInAnyCase) {
  Put("calls.qso", "W1AW\nDL1ABC");
  LoadQsoFile(calls_, "CALLS");
  ASSERT_EQ(calls_.QsoCount, 2);
  EXPECT_EQ(calls_.QsoTable[1].str(), "DL1ABC");
}

TEST_F(QsoTableTest, MissingOrEmptyFileLoadsNothing) {
  // A load that succeeds comes first, so the zeros below show the count being reset, not merely
  // left at its initial value.
  Put("CALLS.QSO", "W1AW\r\n");
  LoadQsoFile(calls_, "CALLS");
  EXPECT_EQ(calls_.QsoCount, 1);
  LoadQsoFile(calls_, "NONE");
  EXPECT_EQ(calls_.QsoCount, 0);
  Put("EMPTY.QSO", "");
  LoadQsoFile(calls_, "EMPTY");
  EXPECT_EQ(calls_.QsoCount, 0);
}

TEST_F(QsoTableTest, AFileBeyondItsBoundLoadsNothing) {
  std::string text = "W1AW\r\n";
  // Line feeds pad the file to exactly the bound, which still loads: one call and 19 empty ones
  // fill the table. One byte more gives none.
  text.resize(kMaxQsoListBytes, '\n');
  Put("CALLS.QSO", text);
  LoadQsoFile(calls_, "CALLS");
  EXPECT_EQ(calls_.QsoCount, 20);
  Put("CALLS.QSO", text + '\n');
  LoadQsoFile(calls_, "CALLS");
  EXPECT_EQ(calls_.QsoCount, 0);
}

// A hand-edited qsoFile reaches only the working directory.
TEST_F(QsoTableTest, ANameWithAPathLoadsNothing) {
  InScratchDir dir;
  DirectoryFiles files;
  machine_.sim().UseFiles(&files);
  std::filesystem::create_directory("sub");
  // The file does exist at that path, so a count of 0 comes from the name being refused.
  InScratchDir::Put("sub/CALLS.QSO", "W1AW\r\n");
  LoadQsoFile(calls_, "sub/CALLS");
  EXPECT_EQ(calls_.QsoCount, 0);
  // The local files go out of scope before the fixture's machine does, so the machine must stop
  // using them here.
  machine_.sim().UseFiles(nullptr);
}

}  // namespace
}  // namespace paxmere
