/*
 * Checks the in-memory file store by running one script of steps on it and on a real scratch
 * directory, then comparing the two transcripts as text. Further tests cover a store that refuses
 * writes, and the switching of a simulated machine from one store to another.
 */
#include "platform/sim/memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/directory_files.h"
#include "platform/scratch_dir_testutil.h"
#include "platform/sim/failing_files_testutil.h"
#include "platform/sim/sim_platform.h"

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
  // A real directory lists its entries in no set order, so without the sort equal directories
  // could give different text.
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
  // After the first write to an empty directory, a line reads: TRAIN.CFG written; ./, ../,
  // TRAIN.CFG, with the listing showing the two directory entries first.
  std::string text;
  for (const Step& step : steps) {
    text += step.name;
    // The old value shows in the transcript if a failed read leaves the contents alone. Both
    // strings start afresh at each step, so no error text carries over.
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
    // Listing after each step, and not just at the end, also shows a file that a refused write
    // left behind.
    text += "; " + Listing(files) + "\n";
  }
  return text;
}

// Whatever the program does to its files, memory answers as the real
// directory does, refusals and their reasons included.
TEST(MemoryFilesTest, AnswersAsTheRealDirectoryDoes) {
  // The longest name a directory takes, and one more.
  const std::string longest = std::string(251, 'L') + ".CFG";
  // This makes 256 bytes. A Step keeps only a pointer to its name, so both strings must outlive
  // the list below.
  const std::string tooLong = "L" + longest;
  // The steps build on one another, so their order matters. The second write leaves TRAIN.CFG six
  // bytes long, which is why the bounded reads use 6 and 5. The two names ending in .paxtmp differ
  // in their middle part, eight characters against seven.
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
    // The assertion returns from the lambda alone, so a directory that cannot be made marks the
    // test as failed but lets the steps run on.
    real = Transcript(
        directory, [](const char* name) { ASSERT_EQ(mkdir(name, 0755), 0); },
        steps);
  }
  MemoryFiles memory;
  std::string simulated = Transcript(
      memory, [&](const char* name) { memory.MakeDirectory(name); }, steps);
  // One comparison covers answers, error texts, contents and listings; the first differing line
  // names the step.
  EXPECT_EQ(simulated, real);
}

TEST(MemoryFilesTest, FailingWritesChangeNothing) {
  SimPlatform sim;
  MemoryFiles& memory = sim.memoryFiles();
  memory.Put("TRAIN.CFG", "old");
  {
    FailingFiles failing(&sim);
    // Goes through, as failing has not been switched on yet, and leaves 1.LOG in the memory
    // behind.
    EXPECT_TRUE(sim.Files().WriteFile("1.LOG", "a", false, nullptr));
    failing.FailWrites(true);
    EXPECT_FALSE(sim.Files().WriteFile("TRAIN.CFG", "new", true, nullptr));
    EXPECT_FALSE(sim.Files().WriteFile("2.LOG", "b", false, nullptr));
    std::string contents, error;
    EXPECT_TRUE(ReadAll(sim.Files().OpenFile("TRAIN.CFG", SIZE_MAX, &error),
                        &contents, &error));
    EXPECT_EQ(contents, "old");
    // Both sides count four entries: the two directory names, TRAIN.CFG and 1.LOG. A refused write
    // that still made a file would be caught by the check below.
    EXPECT_EQ(sim.Files().ListDirectory().size(),
              memory.ListDirectory().size());
    EXPECT_FALSE(memory.Has("2.LOG"));
  }
  // The failing store was never switched back, so this write succeeds only because its destructor
  // put the memory files in front again.
  EXPECT_TRUE(sim.Files().WriteFile("TRAIN.CFG", "new", true, nullptr));
  EXPECT_EQ(memory.Get("TRAIN.CFG"), "new");
}

TEST(MemoryFilesTest, TheSimulatedMachineKeepsItsFilesInMemory) {
  const char* name = "PAXMERE-SIM-TEST.TXT";
  SimPlatform sim;
  ASSERT_TRUE(sim.Files().WriteFile(name, "kept", true, nullptr));
  EXPECT_EQ(sim.memoryFiles().Get(name), "kept");
  // The name is relative, so this looks in the directory the test runs in, where a real write
  // would have landed.
  EXPECT_FALSE(std::filesystem::exists(name)) << "written to the disk";

  MemoryFiles other;
  sim.UseFiles(&other);
  std::string contents, error;
  // Switching stores copies nothing: the file written before is not in the new one.
  EXPECT_FALSE(sim.Files().OpenFile(name, SIZE_MAX, &error));
  ASSERT_TRUE(sim.Files().WriteFile(name, "other", false, nullptr));
  EXPECT_EQ(other.Get(name), "other");
  // Null brings back the machine's own memory files, still holding what they held before the
  // switch.
  sim.UseFiles(nullptr);
  ASSERT_TRUE(
      ReadAll(sim.Files().OpenFile(name, SIZE_MAX, &error), &contents, &error));
  EXPECT_EQ(contents, "kept");
}

}  // namespace
}  // namespace paxmere
