#include "platform/linux/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"

namespace paxmere {
namespace {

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

}  // namespace
}  // namespace paxmere
