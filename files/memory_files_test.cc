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
  enum Kind {
    Read,
    Write,
    WriteAtomic,
    Append,
    MakeDirectory,
    RemoveLeftovers
  } kind;
  const char* name;
  const char* contents = "";   // the line of an append
  size_t maxBytes = SIZE_MAX;  // the bound of a read or an append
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
      case Step::Append:
        text += files.AppendLine(step.name, step.contents, step.maxBytes,
                                 &error)
                    ? " appended"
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

// The transcript of steps in a real directory, expected to be the one
// in memory too.
std::string SameInMemory(const std::vector<Step>& steps) {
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
  return real;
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
  std::string real = SameInMemory(steps);
}

// Appends as well: the line ended, a last line left unended ended first,
// the bound and the refusals the same.
TEST(MemoryFilesTest, AppendsAsTheRealDirectoryDoes) {
  const std::string tooLong = std::string(252, 'L') + ".HST";
  const std::vector<Step> steps = {
      {Step::Append, "A.HST", "one"},
      {Step::Append, "A.HST", "two"},
      {Step::Read, "A.HST"},
      {Step::Write, "EDITED.HST", "by hand"},
      {Step::Append, "EDITED.HST", "next"},
      {Step::Read, "EDITED.HST"},
      {Step::Write, "LF.HST", "unix\n"},
      {Step::Append, "LF.HST", "next"},
      {Step::Read, "LF.HST"},
      {Step::Write, "CR.HST", "old mac\r"},
      {Step::Append, "CR.HST", "next"},
      {Step::Read, "CR.HST"},
      {Step::Write, "EMPTY.HST", ""},
      {Step::Append, "EMPTY.HST", ""},
      {Step::Read, "EMPTY.HST"},
      // "one\r\ntwo\r\n" is 10 bytes: a line of 3 fits 15, not 14.
      {Step::Append, "A.HST", "3rd", 14},
      {Step::Append, "A.HST", "3rd", 15},
      {Step::Read, "A.HST"},
      {Step::Append, "NEW.HST", "too long", 9},
      {Step::MakeDirectory, "SUB.HST"},
      {Step::Append, "SUB.HST", "x"},
      {Step::Append, ".", "x"},
      {Step::Append, "", "x"},
      {Step::Append, "NONE/X.HST", "x"},
      {Step::Append, tooLong.c_str(), "x"},
  };
  std::string real = SameInMemory(steps);
  for (const char* read : {
           "A.HST read \"one\r\ntwo\r\n3rd\r\n\"",
           "EDITED.HST read \"by hand\r\nnext\r\n\"",
           "LF.HST read \"unix\nnext\r\n\"",
           "CR.HST read \"old mac\r\r\nnext\r\n\"",
           "EMPTY.HST read \"\r\n\"",
           "A.HST refused (File too large)",
           "NEW.HST refused (File too large)",
           "SUB.HST refused (Is a directory)",
       }) {
    EXPECT_NE(real.find(read), std::string::npos) << read << "\n" << real;
  }
}

}  // namespace
}  // namespace paxmere
