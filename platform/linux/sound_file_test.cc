#include "platform/linux/sound_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/posix_write.h"
#include "files/scratch_dir_testutil.h"
#include "files/temp_names.h"

namespace paxmere {
namespace {

// Returns no samples when the file cannot be opened. One float per frame is enough room only
// because the files are mono.
std::vector<float> ReadBack(const std::string& path, SF_INFO* info) {
  *info = SF_INFO{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
  if (file == nullptr) return {};
  std::vector<float> samples(info->frames);
  sf_read_float(file, samples.data(), info->frames);
  sf_close(file);
  return samples;
}

TEST(SoundFileTest, WritesMonoFilesOfEveryKindTheLibraryHas) {
  ScratchDir dir;
  std::vector<float> ramp(4800);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = (i % 100) / 200.0f;
  std::string extensions = SoundFile::Extensions();
  ASSERT_NE(extensions.find(".wav"), std::string::npos) << extensions;
  // The upper-case name exercises the case folding of the extension match.
  for (const char* name : {"a.wav", "b.FLAC", "c.ogg"}) {
    SCOPED_TRACE(name);
    std::string path = dir.path() + "/" + name;
    std::string error;
    std::unique_ptr<SoundFile> out = SoundFile::Create(path, 48000, &error);
    if (!out && std::string(name) != "a.wav") continue;  // not in this build
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Write(ramp.data(), static_cast<int>(ramp.size())));
    ASSERT_TRUE(out->Close(&error)) << error;
    SF_INFO info;
    std::vector<float> back = ReadBack(path, &info);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 48000);
    ASSERT_EQ(back.size(), ramp.size());
    if (std::string(name) == "a.wav") {
      for (size_t i = 0; i < ramp.size(); ++i) {
        // Two steps of a 16-bit sample (2/32768) are allowed for rounding; Vorbis is lossy, so
        // such a bound would not suit it.
        ASSERT_NEAR(back[i], ramp[i], 1.0 / 16384) << i;
      }
    }
  }
}

TEST(SoundFileTest, RefusesUnknownKindsAndLeavesNoFileUnfinished) {
  ScratchDir dir;
  std::string error;
  EXPECT_FALSE(SoundFile::Create(dir.path() + "/x.txt", 48000, &error));
  EXPECT_NE(error.find(".wav"), std::string::npos) << error;
  EXPECT_FALSE(dir.Has("x.txt"));
  // The extension is accepted here, so the refusal comes from opening the file.
  EXPECT_FALSE(SoundFile::Create(dir.path() + "/none/x.wav", 48000, &error));

  // Given up before its end (a render that failed): nothing stays.
  {
    std::unique_ptr<SoundFile> out =
        SoundFile::Create(dir.path() + "/cut.wav", 48000, &error);
    ASSERT_TRUE(out);
    float silence[10] = {};
    ASSERT_TRUE(out->Write(silence, 10));
  }
  EXPECT_FALSE(dir.Has("cut.wav"));
}

namespace fs = std::filesystem;

// The names in dir, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Seconds of a tone with a little noise in it, which no encoder squeezes
// to nothing.
std::vector<float> Tone(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 48000));
  uint32_t noise = 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    noise = noise * 1664525 + 1013904223;
    samples[i] = 0.5f * std::sin(i * 2 * M_PI * 650 / 48000) +
                 0.1f * static_cast<float>(noise >> 8) / (1 << 24);
  }
  return samples;
}

// The kinds this machine's library writes, each a name to write.
std::vector<std::string> EveryKind() {
  std::vector<std::string> names;
  std::string extensions = SoundFile::Extensions();
  for (const char* kind : {".wav", ".flac", ".ogg", ".mp3"}) {
    if (extensions.find(kind) != std::string::npos) {
      names.push_back(std::string("out") + kind);
    }
  }
  return names;
}

// Writes samples and closes: "written", or the reason it failed.
std::string WriteWhole(SoundFile& out, const std::vector<float>& samples) {
  std::string error;
  if (!out.Write(samples.data(), static_cast<int>(samples.size()))) {
    return out.error();
  }
  return out.Close(&error) ? "written" : error;
}

// A file kept in memory as far as its first kKept bytes, and beyond them
// only counted, so that a file of any length costs nothing to write and
// its header can be read; with room, a disk that fills there.
class MemoryBytes : public SoundBytes {
 public:
  static constexpr int64_t kKept = 1 << 16;
  explicit MemoryBytes(int64_t room = INT64_MAX, int64_t* length = nullptr,
                       std::string* head = nullptr)
      : room_(room), length_(length), head_(head) {}
  ~MemoryBytes() override {
    if (length_ != nullptr) *length_ = length;
    if (head_ != nullptr) *head_ = std::string(kept, 0, length);
  }
  int64_t Write(const void* data, int64_t size, int* code) override {
    int64_t fits = std::min(size, std::max<int64_t>(room_ - at, 0));
    if (fits < size) *code = ENOSPC;
    for (int64_t i = 0; i < fits && at + i < kKept; ++i) {
      kept[at + i] = static_cast<const char*>(data)[i];
    }
    at += fits;
    length = std::max(length, at);
    return fits;
  }
  int64_t Read(void* data, int64_t size) override {
    int64_t n =
        std::max<int64_t>(0, std::min(size, std::min(length, kKept) - at));
    std::memcpy(data, kept.data() + at, n);
    at += n;
    return n;
  }
  int64_t Seek(int64_t offset, int whence) override {
    at = offset + (whence == SEEK_CUR ? at : whence == SEEK_END ? length : 0);
    return at;
  }
  int64_t Length() override { return length; }

  std::string kept = std::string(kKept, '\0');
  int64_t at = 0, length = 0;

 private:
  int64_t room_;
  int64_t* length_;
  std::string* head_;
};

uint64_t Little(const std::string& bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A WAV file's header, read as a player reads it: the container, and the
// sizes of the whole (less its first 8 bytes) and of the samples.
struct WavSizes {
  std::string container;
  uint64_t riff = 0, data = 0;
};
WavSizes ReadWavSizes(const std::string& head) {
  WavSizes sizes;
  sizes.container = head.substr(0, 4);
  sizes.riff = Little(head, 4, 4);
  uint64_t ds64Data = 0;
  for (size_t at = 12; at + 8 <= head.size();) {
    std::string chunk = head.substr(at, 4);
    uint64_t size = Little(head, at + 4, 4);
    if (chunk == "ds64") {
      sizes.riff = Little(head, at + 8, 8);
      ds64Data = Little(head, at + 16, 8);
    }
    if (chunk == "data") {
      sizes.data = size == 0xffffffff ? ds64Data : size;
      break;
    }
    at += 8 + size + (size & 1);
  }
  return sizes;
}

// WAV's sizes have 32 bits: past 4 GiB (some twelve hours of a render) the
// file is RF64, whose sizes have 64, and below that a plain WAV file.
TEST(SoundFileTest, AWavFileHoldsEveryLengthItsHeaderSays) {
  const struct {
    int64_t frames;
    const char* container;
  } cases[] = {
      {48000, "RIFF"},
      {int64_t{1} << 31, "RF64"},  // 4 GiB of samples, beyond with the header
  };
  std::vector<float> block(1 << 16, 0.25f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    int64_t length = 0;
    std::string head, error;
    {
      std::unique_ptr<SoundFile> out = SoundFile::CreateOn(
          std::make_unique<MemoryBytes>(INT64_MAX, &length, &head), "x.wav",
          48000, &error);
      ASSERT_TRUE(out) << error;
      for (int64_t done = 0; done < c.frames;) {
        int n =
            static_cast<int>(std::min<int64_t>(block.size(), c.frames - done));
        ASSERT_TRUE(out->Write(block.data(), n));
        done += n;
      }
      ASSERT_TRUE(out->Close(&error)) << error;
    }
    WavSizes sizes = ReadWavSizes(head);
    EXPECT_EQ(sizes.container, c.container);
    EXPECT_EQ(head.substr(8, 4), "WAVE");
    EXPECT_EQ(sizes.riff, static_cast<uint64_t>(length) - 8);
    EXPECT_EQ(sizes.data, static_cast<uint64_t>(c.frames) * 2);
  }
}

// A disk that fills, in the middle of the samples or at the close where
// the encoders write what they held: every kind fails with the system's
// reason, never with a file that looks whole.
TEST(SoundFileTest, AFullDiskFailsEveryKindWithItsReason) {
  std::vector<float> tone = Tone(10);
  for (const std::string& name : EveryKind()) {
    for (int64_t room : {0, 100, 4096, 65536}) {
      SCOPED_TRACE(name + " with room for " + std::to_string(room));
      std::string error;
      std::unique_ptr<SoundFile> out = SoundFile::CreateOn(
          std::make_unique<MemoryBytes>(room), name, 48000, &error);
      if (!out) {  // the header did not fit
        EXPECT_EQ(error, "No space left on device");
        continue;
      }
      EXPECT_EQ(WriteWhole(*out, tone), "No space left on device");
    }
  }
}

pid_t Child(const std::function<void()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// On the machine the same, through the save: a file size limit fails the
// writes as a full disk does, and the old file stands with nothing beside
// it. In a child, which takes the limit with it.
TEST(SoundFileTest, AFullDiskLeavesTheOldFileOfEveryKind) {
  std::vector<float> tone = Tone(10);
  for (const std::string& name : EveryKind()) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    const std::string path = dir.path() + "/" + name;
    InScratchDir::Put(path, "the old file");
    int status = Wait(Child([&] {
      rlimit limit{8192, 8192};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::string error;
      std::unique_ptr<SoundFile> out = SoundFile::Create(path, 48000, &error);
      bool refused = out && WriteWhole(*out, tone) == "File too large";
      out.reset();
      _exit(refused ? 0 : 1);
    }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FileText(path), "the old file");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{name});
  }
}

// Until Close has put the new file in place the old one stands, byte for
// byte; the new one keeps its permissions. Given up, nothing is left.
TEST(SoundFileTest, TheOldFileStandsUntilTheNewOneIsWhole) {
  ScratchDir dir;
  const std::string path = dir.path() + "/take.wav";
  InScratchDir::Put(path, "the old file");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::vector<float> tone = Tone(1);
  std::string error;
  {
    std::unique_ptr<SoundFile> out = SoundFile::Create(path, 48000, &error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Write(tone.data(), static_cast<int>(tone.size())));
    EXPECT_EQ(FileText(path), "the old file");
    std::vector<std::string> names = Entries(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(IsTempName(names[0])) << names[0];
  }
  EXPECT_EQ(FileText(path), "the old file");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"take.wav"});

  std::unique_ptr<SoundFile> out = SoundFile::Create(path, 48000, &error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(WriteWhole(*out, tone), "written");
  SF_INFO info;
  EXPECT_EQ(ReadBack(path, &info).size(), tone.size());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"take.wav"});
}

// What the trainer's saves will not replace, a sound file does not either;
// each is refused before anything is made.
TEST(SoundFileTest, RefusesWhatNoSaveReplaces) {
  ScratchDir dir;
  const std::string d = dir.path() + "/";
  InScratchDir::Put(d + "kept.wav", "kept");
  ASSERT_EQ(::chmod((d + "kept.wav").c_str(), 0444), 0);
  ASSERT_EQ(::mkfifo((d + "fifo.wav").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir((d + "dir.wav").c_str(), 0755), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      // Even for root, who may write it: nobody is meant to.
      {"kept.wav", "Permission denied"},
      {"fifo.wav", "Not a regular file"},
      {"dir.wav", "Is a directory"},
      {"none/x.wav", "No such file or directory"},
  };
  const std::vector<std::string> before = Entries(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(SoundFile::Create(d + c.name, 48000, &error));
    EXPECT_EQ(error, c.reason);
  }
  EXPECT_EQ(Entries(dir.path()), before);
  EXPECT_EQ(FileText(d + "kept.wav"), "kept");
}

// A file of the tests' own bytes is no save of the machine's: it leaves
// the signals as it finds them, and so does a save once it is closed,
// whatever a file before it found.
void FirstHandler(int) {}
void SecondHandler(int) {}

TEST(SoundFileTest, TheSignalsAreAsTheyWereOnceAFileIsClosed) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
  ScratchDir dir;
  std::vector<float> tone = Tone(0.1);
  for (void (*handler)(int) : {FirstHandler, SecondHandler}) {
    struct sigaction mine;
    std::memset(&mine, 0, sizeof mine);
    mine.sa_handler = handler;
    for (int sig : signals) sigaction(sig, &mine, nullptr);
    std::string error;
    std::unique_ptr<SoundFile> tests = SoundFile::CreateOn(
        std::make_unique<MemoryBytes>(), "b.wav", 48000, &error);
    ASSERT_TRUE(tests) << error;
    EXPECT_EQ(WriteWhole(*tests, tone), "written");
    std::unique_ptr<SoundFile> saved =
        SoundFile::Create(dir.path() + "/a.wav", 48000, &error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(WriteWhole(*saved, tone), "written");
    for (int sig : signals) {
      struct sigaction now;
      sigaction(sig, nullptr, &now);
      EXPECT_EQ(now.sa_handler, handler) << strsignal(sig);
      signal(sig, SIG_DFL);
    }
  }
}

// A signal that ends the program in the middle of a file: INT, TERM and
// HUP take the temporary file with them, KILL leaves it to the trainer's
// next start, and a hang-up that was ignored (nohup) stays ignored. The
// old file stands, byte for byte, whatever the signal.
TEST(SoundFileTest, ASignalInTheMiddleLeavesTheOldFile) {
  const struct {
    int signal;
    bool ignored;  // before the file was begun
  } cases[] = {
      {SIGINT, false},  {SIGTERM, false}, {SIGHUP, false},
      {SIGKILL, false}, {SIGHUP, true},
  };
  std::vector<float> tone = Tone(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) +
                 (c.ignored ? ", ignored" : ""));
    ScratchDir dir;
    const std::string path = dir.path() + "/take.wav";
    InScratchDir::Put(path, "the old file");
    int status = Wait(Child([&] {
      if (c.ignored) signal(c.signal, SIG_IGN);
      std::string error;
      std::unique_ptr<SoundFile> out = SoundFile::Create(path, 48000, &error);
      if (!out || !out->Write(tone.data(), static_cast<int>(tone.size()))) {
        _exit(1);
      }
      raise(c.signal);
      _exit(WriteWhole(*out, tone) == "written" ? 0 : 1);
    }));
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      SF_INFO info;
      EXPECT_EQ(ReadBack(path, &info).size(), 2 * tone.size());
      EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"take.wav"});
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(FileText(path), "the old file");
    std::vector<std::string> names = Entries(dir.path());
    if (c.signal == SIGKILL) {
      ASSERT_EQ(names.size(), 2u);
      EXPECT_TRUE(IsTempName(names[0])) << names[0];
      // What the next start of the trainer removes, there.
      std::filesystem::path home = fs::current_path();
      fs::current_path(dir.path());
      PosixRemoveLeftovers("TRAIN.CFG");
      fs::current_path(home);
      names = Entries(dir.path());
    }
    EXPECT_EQ(names, std::vector<std::string>{"take.wav"});
  }
}

}  // namespace
}  // namespace paxmere
