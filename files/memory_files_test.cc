#include "files/memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

// One call on a file store (or a directory made beside its files).
struct Step {
  enum Kind { Read, Write, WriteAtomic, MakeDirectory, RemoveLeftovers } kind;
  const char* name;
  const char* contents = "";
  size_t maxBytes = SIZE_MAX;  // the bound of a read
};

// The entries of a listing in name order, directories marked.
std::string Listing(FileStore& files) {
  std::vector<DirEntry> entries = files.ListDirectory();
  std::sort(
      entries.begin(), entries.end(),
      [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::string text;
  for (const DirEntry& e : entries) {
    text += e.name + (e.isDirectory ? "/, " : ", ");
  }
  return text;
}

// What files answered to each step, and what they held after it, a line
// a step.
std::string Transcript(FileStore& files,
                       const std::function<void(const char*)>& makeDirectory,
                       const std::vector<Step>& steps) {
  std::string text;
  for (const Step& step : steps) {
    text += step.name;
    std::string contents = "stale", error;
    switch (step.kind) {
      case Step::Read:
        text += ReadAll(files.OpenFile(step.name, step.maxBytes, &error),
                        &contents, &error)
                    ? " read \"" + contents + "\""
                    : " unread (" + error + ", \"" + contents + "\")";
        break;
      case Step::Write:
      case Step::WriteAtomic:
        text += files.WriteFile(step.name, step.contents,
                                step.kind == Step::WriteAtomic, &error)
                    ? " written"
                    : " refused (" + error + ")";
        break;
      case Step::MakeDirectory:
        makeDirectory(step.name);
        text += " made";
        break;
      case Step::RemoveLeftovers:
        files.RemoveLeftovers(step.name);
        text += " cleaned up";
        break;
    }
    text += "; " + Listing(files) + "\n";
  }
  return text;
}

// Whatever the program does to its files, memory answers as the real
// directory does, refusals and their reasons included.
TEST(MemoryFilesTest, AnswersAsTheRealDirectoryDoes) {
  // The longest name a directory takes, and one more.
  const std::string longest = std::string(251, 'L') + ".CFG";
  const std::string tooLong = "L" + longest;
  const std::vector<Step> steps = {
      {Step::Read, "TRAIN.CFG"},
      {Step::Write, "TRAIN.CFG", "one\r\n"},
      {Step::WriteAtomic, "TRAIN.CFG", "two\r\n\x1A"},
      {Step::Read, "TRAIN.CFG"},
      {Step::Read, "train.cfg"},  // names are matched exactly
      {Step::Write, "train.cfg", ""},
      {Step::Read, "train.cfg"},
      {Step::MakeDirectory, "SUB.QSO"},
      {Step::Read, "SUB.QSO"},
      {Step::Write, "SUB.QSO", "x"},
      {Step::WriteAtomic, "SUB.QSO", "x"},  // leaves nothing beside it
      {Step::Read, "."},
      {Step::Read, ".."},
      {Step::Write, ".", "x"},
      {Step::Write, "", "x"},
      {Step::WriteAtomic, "", "x"},
      {Step::Write, "NONE/X.TXT", "x"},
      {Step::Read, "NONE/X.TXT"},
      {Step::Read, "TRAIN.CFG", "", 6},  // a file as long as its bound
      {Step::Read, "TRAIN.CFG", "", 5},
      {Step::WriteAtomic, longest.c_str(), "x"},
      {Step::WriteAtomic, tooLong.c_str(), "x"},
      // What a save cut short leaves, and names only like it.
      {Step::Write, ".TRAIN.CFG.Ab3dEf7h.paxtmp", "cut"},
      {Step::Write, ".TRAIN.CFG.Ab3dEf7.paxtmp", "user's"},
      {Step::Write, "TRAIN.CFG.new", "user's"},
      {Step::MakeDirectory, ".D.Ab3dEf7h.paxtmp"},
      {Step::RemoveLeftovers, "TRAIN.CFG"},
  };
  std::string real;
  {
    InScratchDir here;
    DirectoryFiles directory;
    real = Transcript(
        directory, [](const char* name) { ASSERT_EQ(mkdir(name, 0755), 0); },
        steps);
  }
  MemoryFiles memory;
  std::string simulated = Transcript(
      memory, [&](const char* name) { memory.MakeDirectory(name); }, steps);
  EXPECT_EQ(simulated, real);
}

}  // namespace
}  // namespace paxmere
