#include "app/render/morse_render.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/file_bounds.h"
#include "files/directory_files.h"
#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

// Before anything is made, a render finds out whether it can be done: a
// text it can read, and an audio file that is neither the text nor one of
// the trainer's files (through a link neither). Each refusal names the
// file at fault and why, and leaves the directory as it was.
TEST(CheckRenderTest, RefusesWhatCannotBeRenderedBeforeAnythingIsMade) {
  InScratchDir here;
  namespace fs = std::filesystem;
  InScratchDir::Put("STORY.TXT", "PARIS\r\n");
  InScratchDir::Put("SAME.WAV", "PARIS\r\n");
  InScratchDir::Put("TRAIN.CFG", "settings");
  ASSERT_EQ(::mkdir("DIR.TXT", 0755), 0);
  ASSERT_EQ(::mkfifo("FIFO.TXT", 0644), 0);
  // Beyond the bound of a reading text, without the disk to hold it.
  InScratchDir::Put("HUGE.TXT", "");
  ASSERT_EQ(::truncate("HUGE.TXT", kMaxTextBytes + 1), 0);
  fs::create_symlink("STORY.TXT", "STORY.WAV");
  fs::create_symlink("TRAIN.CFG", "CFG.WAV");
  const std::string longName(300, 'L');
  const struct {
    std::string text, out;
    std::string name, reason;  // the file at fault and why; none: fine
  } cases[] = {
      {"NONE.TXT", "a.wav", "NONE.TXT", "No such file or directory"},
      {"DIR.TXT", "a.wav", "DIR.TXT", "Is a directory"},
      {"FIFO.TXT", "a.wav", "FIFO.TXT", "Not a regular file"},
      {"HUGE.TXT", "a.wav", "HUGE.TXT", "File too large"},
      {longName, "a.wav", longName, "not a usable file name"},
      {"SAME.WAV", "SAME.WAV", "SAME.WAV", "is the text being rendered"},
      // The text found as the trainer finds it, then the audio as well.
      {"same.wav", "Same.Wav", "Same.Wav", "is the text being rendered"},
      {"STORY.TXT", "STORY.WAV", "STORY.WAV", "is the text being rendered"},
      {"STORY.TXT", "TRAIN.CFG", "TRAIN.CFG",
       "is a configuration of the trainer (*.CFG)"},
      {"STORY.TXT", "paxmere.hst", "paxmere.hst", "is the trainer's history"},
      {"STORY.TXT", "1.LOG", "1.LOG", "is a drill log of the trainer (*.LOG)"},
      {"STORY.TXT", "CFG.WAV", "CFG.WAV",
       "leads to TRAIN.CFG, a configuration of the trainer (*.CFG)"},
      {"story.txt", "story.wav", "", ""},
      {"STORY.TXT", "NEW.WAV", "", ""},
  };
  auto entries = [] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) {
      names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = entries();
  DirectoryFiles files;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " into " + c.out);
    std::string name, error;
    bool fine = CheckRender(files, c.text, c.out, &name, &error);
    EXPECT_EQ(fine, c.reason.empty()) << error;
    if (!fine) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(error, c.reason);
    }
  }
  EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace paxmere
