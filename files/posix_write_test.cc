#include "files/posix_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <sstream>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "files/temp_names.h"

namespace paxmere {
namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in dir, sorted, directories marked with a '/' and links with
// an '@'.
std::vector<std::string> Entries(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename();
    if (entry.is_symlink()) {
      name += "@";
    } else if (entry.is_directory()) {
      name += "/";
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t Mode(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string Write(const std::string& name, const std::string& contents) {
  std::string error;
  return PosixWriteFile(name, contents, true, &error) ? "saved" : error;
}

// Whether body, run in a child process that takes what it changes (a
// limit, the user's identity) with it, returned true.
bool InChild(bool (*body)()) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Append(const std::string& name, const std::string& line,
                   size_t maxBytes = SIZE_MAX) {
  std::string error;
  return PosixAppendLine(name, line, maxBytes, &error) ? "appended" : error;
}

// Waits for the child pid: whether it exited with 0.
bool Succeeded(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The names the writes try, one after the other, from a list a test sets.
std::vector<uint64_t> draws;
size_t nextDraw = 0;
uint64_t Drawn() { return draws[std::min(nextDraw++, draws.size() - 1)]; }

class PosixWriteTest : public testing::Test {
 protected:
  void TearDown() override {
    SetTempRandomHook(nullptr);
    SetWritePointHook(nullptr);
  }
  // The writes draw values in that order (the last one again and again).
  void Draw(std::vector<uint64_t> values) {
    draws = std::move(values);
    nextDraw = 0;
    SetTempRandomHook(&Drawn);
  }
  InScratchDir here_;
};

// Whoever may write the directory can plant a link where the save might
// write: at a fixed name beside the target (NAME.new), or at the very
// names the save draws. None of them leads the save anywhere.
TEST_F(PosixWriteTest, APlantedLinkLeadsTheSaveNowhere) {
  ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
  InScratchDir::Put("elsewhere/victim", "precious");
  ASSERT_EQ(::chmod("elsewhere/victim", 0600), 0);
  InScratchDir::Put("TRAIN.CFG", "old");
  const std::string first = TempNameFor("TRAIN.CFG", 1);
  const std::string second = TempNameFor("TRAIN.CFG", 2);
  fs::create_symlink("elsewhere/victim", "TRAIN.CFG.new");
  fs::create_symlink("elsewhere/victim", first);
  fs::create_symlink("elsewhere/missing", second);  // dangling, as made

  Draw({1, 2, 3});
  EXPECT_EQ(Write("TRAIN.CFG", "new"), "saved");
  EXPECT_EQ(Text("TRAIN.CFG"), "new");
  EXPECT_EQ(Text("elsewhere/victim"), "precious");
  EXPECT_FALSE(fs::exists("elsewhere/missing"));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{first + "@", second + "@", "TRAIN.CFG",
                                      "TRAIN.CFG.new@", "elsewhere/"}));

  // Every name taken: the save gives up rather than write through one.
  Draw({1});
  EXPECT_EQ(Write("TRAIN.CFG", "newer"), "File exists");
  EXPECT_EQ(Text("TRAIN.CFG"), "new");
  EXPECT_EQ(Text("elsewhere/victim"), "precious");
}

std::vector<std::string> seenTemps;
void SeeTemp(WritePoint point) {
  if (point != WritePoint::kBeforeWrite) return;
  for (const auto& entry : fs::directory_iterator(".")) {
    std::string name = entry.path().filename();
    if (IsTempName(name)) seenTemps.push_back(name);
  }
}

// Nobody can plant a link at the next name in advance: each save draws
// one of its own.
TEST_F(PosixWriteTest, EachSaveDrawsAFreshName) {
  seenTemps.clear();
  SetWritePointHook(&SeeTemp);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Write("TRAIN.CFG", "x"), "saved");
  ASSERT_EQ(seenTemps.size(), 3u);
  std::sort(seenTemps.begin(), seenTemps.end());
  EXPECT_EQ(std::unique(seenTemps.begin(), seenTemps.end()), seenTemps.end());
  EXPECT_EQ(Entries(), std::vector<std::string>{"TRAIN.CFG"});
}

// The temporary name fits beside a target of any length a directory takes.
TEST_F(PosixWriteTest, ANameOfAnyLengthIsSaved) {
  seenTemps.clear();
  SetWritePointHook(&SeeTemp);
  for (size_t length : {5, 237, 238, 239, 248, 250, 255}) {
    SCOPED_TRACE(length);
    std::string name(length - 4, 'N');
    name += ".CFG";
    ASSERT_EQ(Write(name, "old"), "saved");
    ASSERT_EQ(Write(name, "new"), "saved");
    EXPECT_EQ(Text(name), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    fs::remove(name);
  }
  for (const std::string& temp : seenTemps) {
    EXPECT_LE(temp.size(), kMaxFileNameBytes);
    EXPECT_TRUE(IsTempName(temp)) << temp;
  }
}

// A configuration kept elsewhere and linked into the directory: the save
// goes to the file the links lead to, its own directory takes the
// temporary file, and the links stay.
TEST_F(PosixWriteTest, ALinkedFileIsSavedWhereTheLinkLeads) {
  ASSERT_EQ(::mkdir("conf", 0755), 0);
  ASSERT_EQ(::mkdir("conf/real", 0755), 0);
  InScratchDir::Put("conf/real/TRAIN.CFG", "old");
  // A chain: relative to the link's own directory, then absolute.
  fs::create_symlink(fs::current_path() / "conf/real/TRAIN.CFG",
                     "conf/LINK.CFG");
  fs::create_symlink("conf/LINK.CFG", "TRAIN.CFG");
  fs::create_symlink("conf/real/NEW.CFG", "NEW.CFG");  // not made yet

  EXPECT_EQ(Write("TRAIN.CFG", "new"), "saved");
  EXPECT_EQ(Write("NEW.CFG", "made"), "saved");
  EXPECT_EQ(Text("conf/real/TRAIN.CFG"), "new");
  EXPECT_EQ(Text("conf/real/NEW.CFG"), "made");
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"NEW.CFG@", "TRAIN.CFG@", "conf/"}));
  EXPECT_EQ(Entries("conf"), (std::vector<std::string>{"LINK.CFG@", "real/"}));
  EXPECT_EQ(Entries("conf/real"),
            (std::vector<std::string>{"NEW.CFG", "TRAIN.CFG"}));

  fs::create_symlink("LOOP.CFG", "LOOP.CFG");
  EXPECT_EQ(Write("LOOP.CFG", "x"), "Too many levels of symbolic links");
}

// What the save will not replace, and why; each stays as it was.
TEST_F(PosixWriteTest, WhatIsNotAWritableFileStaysAsItWas) {
  InScratchDir::Put("READONLY.CFG", "kept");
  ASSERT_EQ(::chmod("READONLY.CFG", 0444), 0);
  ASSERT_EQ(::mkfifo("FIFO.CFG", 0644), 0);
  // Where a link to a device leads the save, the device stays.
  fs::create_symlink("FIFO.CFG", "LINKED.CFG");
  ASSERT_EQ(::mkdir("DIR.CFG", 0755), 0);

  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      // Even for root, who may write it: nobody is meant to.
      {"READONLY.CFG", "Permission denied"},
      {"FIFO.CFG", "Not a regular file"},
      {"LINKED.CFG", "Not a regular file"},
      {"DIR.CFG", "Is a directory"},
      {"NONE/X.CFG", "No such file or directory"},
  };
  const std::vector<std::string> before = Entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Write(c.name, "new"), c.reason);
    // A write in pieces is refused alike, before anything is made.
    PosixReplacement replacement;
    std::string error;
    EXPECT_FALSE(replacement.Begin(c.name, &error));
    EXPECT_EQ(error, c.reason);
    EXPECT_EQ(replacement.descriptor(), -1);
    EXPECT_EQ(Append(c.name, "new"), c.reason);
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(Text("READONLY.CFG"), "kept");
  EXPECT_EQ(Mode("READONLY.CFG"), 0444u);
  struct stat fifo;
  ASSERT_EQ(::lstat("FIFO.CFG", &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}

// Programs appending to one file at once, as two trainers in one
// directory do: every line of each is there, whole, in its own order.
TEST_F(PosixWriteTest, ProgramsAppendingAtOnceKeepEveryLine) {
  constexpr int kPrograms = 2;
  constexpr int kLines = 3000;
  pid_t pids[kPrograms];
  for (int p = 0; p < kPrograms; ++p) {
    pids[p] = fork();
    ASSERT_GE(pids[p], 0);
    if (pids[p] == 0) {
      for (int i = 0; i < kLines; ++i) {
        std::string line = std::to_string(p) + " " + std::to_string(i);
        if (Append("PAXMERE.HST", line) != "appended") _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t pid : pids) EXPECT_TRUE(Succeeded(pid));
  std::istringstream in(Text("PAXMERE.HST"));
  std::string line;
  int next[kPrograms] = {};
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    int p = -1, i = -1;
    char end = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d%c", &p, &i, &end), 3) << line;
    ASSERT_EQ(end, '\r') << line;
    ASSERT_TRUE(p >= 0 && p < kPrograms) << line;
    EXPECT_EQ(i, next[p]++) << line;
  }
  EXPECT_EQ(lines, kPrograms * kLines);
}

// A file put in place by a rename (an editor's save, say) while an append
// waits for the lock on the one it replaced: the line goes to the file
// readers see, not the one that is gone.
TEST_F(PosixWriteTest, AnAppendGoesToTheFileRenamedOverTheOneItWaitedFor) {
  InScratchDir::Put("PAXMERE.HST", "old\r\n");
  int held = ::open("PAXMERE.HST", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The lock is the open file's, which the child would share.
    ::close(held);
    _exit(Append("PAXMERE.HST", "line") == "appended" ? 0 : 1);
  }
  ::usleep(100000);
  InScratchDir::Put("NEW.HST", "edited\r\n");
  ASSERT_EQ(::rename("NEW.HST", "PAXMERE.HST"), 0);
  ::close(held);
  EXPECT_TRUE(Succeeded(pid));
  EXPECT_EQ(Text("PAXMERE.HST"), "edited\r\nline\r\n");
}

// A line the disk has no room for (here a file size limit) is taken back
// whole: no reader ever meets half of it. One that fits goes to where a
// link leads, and the link stays.
TEST_F(PosixWriteTest, AnAppendIsWholeOrNothing) {
  InScratchDir::Put("PAXMERE.HST", "first\r\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {10, 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    _exit(Append("PAXMERE.HST", "second") == "File too large" ? 0 : 1);
  }
  EXPECT_TRUE(Succeeded(pid));
  EXPECT_EQ(Text("PAXMERE.HST"), "first\r\n");

  ASSERT_EQ(::mkdir("conf", 0755), 0);
  fs::rename("PAXMERE.HST", "conf/PAXMERE.HST");
  fs::create_symlink("conf/PAXMERE.HST", "PAXMERE.HST");
  EXPECT_EQ(Append("PAXMERE.HST", "second"), "appended");
  EXPECT_EQ(Text("conf/PAXMERE.HST"), "first\r\nsecond\r\n");
  EXPECT_TRUE(fs::is_symlink("PAXMERE.HST"));
}

// An ordinary user's save of a file others may read but only its owner
// write: refused, the file kept, nothing left in the directory.
TEST_F(PosixWriteTest, AUserCannotReplaceAFileOnlyAnotherMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  InScratchDir::Put("1.LOG", "root's");
  ASSERT_EQ(::chmod("1.LOG", 0644), 0);
  ASSERT_EQ(::chmod(".", 0777), 0);
  EXPECT_TRUE(InChild([] {
    return setgid(65534) == 0 && setuid(65534) == 0 &&
           Write("1.LOG", "mine") == "Permission denied";
  }));
  EXPECT_EQ(Text("1.LOG"), "root's");
  EXPECT_EQ(Entries(), std::vector<std::string>{"1.LOG"});
}

// The new file is the old one's: a private configuration stays private.
TEST_F(PosixWriteTest, TheNewFileKeepsTheOldOnesPermissions) {
  InScratchDir::Put("TRAIN.CFG", "old");
  ASSERT_EQ(::chmod("TRAIN.CFG", 0600), 0);
  ASSERT_EQ(Write("TRAIN.CFG", "new"), "saved");
  EXPECT_EQ(Mode("TRAIN.CFG"), 0600u);
}

// The names of the temporary files in the current directory.
std::vector<std::string> Temps() {
  std::vector<std::string> temps;
  for (const std::string& name : Entries()) {
    if (IsTempName(name)) temps.push_back(name);
  }
  return temps;
}

bool WriteAll(int fd, const std::string& text) {
  return ::write(fd, text.data(), text.size()) ==
         static_cast<ssize_t>(text.size());
}

// A file written a piece at a time: the old file stands, whole, until the
// commit, and the new one takes its place whole, with its permissions.
TEST_F(PosixWriteTest, AFileWrittenInPiecesReplacesTheOldOneAtTheCommit) {
  InScratchDir::Put("SOUND.WAV", "old");
  ASSERT_EQ(::chmod("SOUND.WAV", 0640), 0);
  PosixReplacement replacement;
  std::string error;
  ASSERT_TRUE(replacement.Begin("SOUND.WAV", &error)) << error;
  ASSERT_TRUE(WriteAll(replacement.descriptor(), "first,"));
  ASSERT_TRUE(WriteAll(replacement.descriptor(), "second"));
  // What was written can be read back, as a header is filled in at the
  // end by a writer that first looks at it.
  char back[5] = {};
  ASSERT_EQ(::pread(replacement.descriptor(), back, 5, 0), 5);
  EXPECT_EQ(std::string(back, 5), "first");
  EXPECT_EQ(Text("SOUND.WAV"), "old");
  ASSERT_EQ(Temps().size(), 1u);
  EXPECT_EQ(Mode(Temps()[0]), 0640u);
  ASSERT_TRUE(replacement.Commit(true, &error)) << error;
  EXPECT_EQ(Text("SOUND.WAV"), "first,second");
  EXPECT_EQ(Mode("SOUND.WAV"), 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"SOUND.WAV"});
  EXPECT_EQ(replacement.descriptor(), -1);
}

// Every way a write in pieces can end short of its commit leaves the old
// file as it was and nothing beside it.
TEST_F(PosixWriteTest, AWriteInPiecesGivenUpLeavesTheOldFile) {
  const struct {
    const char* how;
    void (*end)(PosixReplacement& replacement);
  } cases[] = {
      {"abandoned", [](PosixReplacement& r) { r.Abandon(); }},
      {"dropped", [](PosixReplacement&) {}},
      // A signal's handler removes the file; the object's end finds it
      // gone.
      {"signalled", [](PosixReplacement& r) { r.RemoveTemporaryFromSignal(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    InScratchDir::Put("SOUND.WAV", "old");
    {
      PosixReplacement replacement;
      std::string error;
      ASSERT_TRUE(replacement.Begin("SOUND.WAV", &error)) << error;
      ASSERT_TRUE(WriteAll(replacement.descriptor(), "half"));
      c.end(replacement);
      if (std::string(c.how) != "dropped") {
        EXPECT_EQ(Entries(), std::vector<std::string>{"SOUND.WAV"});
      }
    }
    EXPECT_EQ(Text("SOUND.WAV"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"SOUND.WAV"});
  }
  // Nor is a file made where there was none.
  {
    PosixReplacement replacement;
    std::string error;
    ASSERT_TRUE(replacement.Begin("NEW.WAV", &error)) << error;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"SOUND.WAV"});
}

// A write the disk will not take (a file size limit fails every write past
// a few bytes as a full disk does): the old file stands, nothing is left,
// and the reason is the system's. In a child, which takes the limit with
// it.
TEST_F(PosixWriteTest, AFullDiskLeavesTheOldFile) {
  InScratchDir::Put("TRAIN.CFG", "old");
  EXPECT_TRUE(InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    return Write("TRAIN.CFG", std::string(100, 'x')) == "File too large";
  }));
  EXPECT_EQ(Text("TRAIN.CFG"), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"TRAIN.CFG"});
}

// The file a write replaces, as the checks before a write look at it.
TEST_F(PosixWriteTest, TheTargetOfAWriteIsWhereItsLinksLead) {
  ASSERT_EQ(::mkdir("conf", 0755), 0);
  // Relative to the link's own directory.
  fs::create_symlink("TRAIN.CFG", "conf/LINK.CFG");
  fs::create_symlink("conf/LINK.CFG", "chart.svg");
  fs::create_symlink("LOOP", "LOOP");
  const struct {
    const char* name;
    const char* target;  // or the reason it has none
  } cases[] = {
      {"plain.svg", "plain.svg"},
      {"conf/LINK.CFG", "conf/TRAIN.CFG"},
      {"chart.svg", "conf/TRAIN.CFG"},  // a chain, to a file not yet made
      {"LOOP", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path, error;
    EXPECT_EQ(PosixWriteTarget(c.name, &path, &error) ? path : error, c.target);
  }
}

// What a write would land on, for the commands that must not write over
// the very file they read.
TEST_F(PosixWriteTest, AWriteLandsOnTheSameFileByInodeOrByName) {
  InScratchDir::Put("T.TXT", "the text");
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  ASSERT_EQ(::link("T.TXT", "HARD.WAV"), 0);
  fs::create_symlink("T.TXT", "LINK.WAV");
  fs::create_symlink("LOOP", "LOOP");
  const struct {
    const char* name;
    bool over;
  } cases[] = {
      {"T.TXT", true},
      {"t.txt", true},  // not there, but the trainer would find T.TXT
      {"./t.Txt", true},
      {"sub/../T.TXT", true},
      {"HARD.WAV", true},
      {"LINK.WAV", true},
      {"OTHER.WAV", false},
      {"sub/T.TXT", false},  // another directory's
      {"T.TXT.WAV", false},
      {"LOOP", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PosixWritesOver(c.name, "T.TXT"), c.over);
  }
}

// The start after a crash removes the temporary files, in the directory
// and where the configuration's link leads, and nothing else.
TEST_F(PosixWriteTest, TheStartRemovesOnlyLeftoverTemporaryFiles) {
  ASSERT_EQ(::mkdir("conf", 0755), 0);
  InScratchDir::Put("conf/TRAIN.CFG", "settings");
  fs::create_symlink("conf/TRAIN.CFG", "TRAIN.CFG");
  const std::string leftover = TempNameFor("TRAIN.CFG", 12345);
  const std::string logLeftover = TempNameFor("1.LOG", 678);
  const std::string longLeftover = TempNameFor(std::string(250, 'L'), 9);
  InScratchDir::Put(leftover, "cut short");
  InScratchDir::Put(logLeftover, "");
  InScratchDir::Put(longLeftover, "");
  InScratchDir::Put("conf/" + leftover, "cut short there");
  const std::vector<std::string> kept = {
      "TRAIN.CFG.new",                // a fixed name, never drawn
      ".TRAIN.CFG.ABC1234.paxtmp",    // seven random characters
      ".TRAIN.CFG.ABC12345.paxtmp~",  // a backup of one
      ".TRAIN.CFG.ABC_1234.paxtmp",   // a character never drawn
      "..ABCD1234.paxtmp",            // no name of a target
      "TRAIN.CFG.ABCD1234.paxtmp",    // not hidden
  };
  for (const std::string& name : kept) InScratchDir::Put(name, "user's");
  const std::string linked = TempNameFor("X", 1);
  fs::create_symlink("conf/TRAIN.CFG", linked);
  ASSERT_EQ(::mkdir(TempNameFor("D", 2).c_str(), 0755), 0);

  PosixRemoveLeftovers("TRAIN.CFG");
  std::vector<std::string> expected = kept;
  expected.push_back(linked + "@");
  expected.push_back(TempNameFor("D", 2) + "/");
  expected.push_back("TRAIN.CFG@");
  expected.push_back("conf/");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Entries("conf"), std::vector<std::string>{"TRAIN.CFG"});
  EXPECT_EQ(Text("conf/TRAIN.CFG"), "settings");
}

}  // namespace
}  // namespace paxmere
