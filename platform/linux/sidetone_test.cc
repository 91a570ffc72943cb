#include "platform/linux/sidetone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/linux/realtime.h"
#include "platform/scratch_dir_testutil.h"

namespace paxmere {
namespace {

void ExpectStreamRuns(Sidetone& sidetone) {
  EXPECT_GT(sidetone.sampleRate(), 0);
  EXPECT_GT(sidetone.outputLatency(), 0);
  sidetone.ToneOn(700);
  uint64_t before = sidetone.buffers();
  // The device asks for its first buffers within a few periods; two
  // seconds allow for a busy machine.
  int64_t giveUp = MonotonicNs() + 2000000000;
  while (sidetone.buffers() == before && MonotonicNs() < giveUp) {
    SleepUntilNs(MonotonicNs() + 1000000);
  }
  EXPECT_GT(sidetone.buffers(), before) << "the callback renders";
  sidetone.ToneOff();
  sidetone.Close();
  EXPECT_FALSE(sidetone.open());
}

// The stream itself, where the machine has a sound device.
TEST(SidetoneTest, TheStreamRunsOnTheDefaultDevice) {
  Sidetone sidetone;
  std::string why;
  if (!sidetone.Open(&why)) GTEST_SKIP() << "no sound device: " << why;
  ExpectStreamRuns(sidetone);
}

// Where there is none, ALSA's null device, which takes the samples and
// drops them, still shows the stream opened, fed and closed.
TEST(SidetoneTest, TheStreamRunsOnAlsasNullDevice) {
  ScratchDir home;
  std::ofstream(home.path() + "/.asoundrc") << "pcm.!default { type null }\n";
  const char* userHome = getenv("HOME");
  std::string saved = userHome != nullptr ? userHome : "";
  setenv("HOME", home.path().c_str(), 1);
  Sidetone sidetone;
  std::string why;
  bool opened = sidetone.Open(&why);
  setenv("HOME", saved.c_str(), 1);
  if (!opened) GTEST_SKIP() << "no ALSA null device: " << why;
  ExpectStreamRuns(sidetone);
}

}  // namespace
}  // namespace paxmere
