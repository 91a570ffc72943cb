// What the real trainer plays, recorded at the tests' JACK server: the
// keyer's sidetone, the prompt voice and a calling station, each at its
// pitch and with every element and every space as long, in ticks, as the
// same session gives on the simulated machine.

#include <gtest/gtest.h>

#include "tests/sound/trainer_sound_testutil.h"

namespace paxmere {
namespace {

TEST_F(TrainerSoundTest, KeyerAndPromptVoices) {
  // Any letter leaves the title box; 4 sets the default values, which
  // the prompt voice confirms with R.
  std::vector<SimTone> expected = SimulatedTones(
      "until \"Key anything\"\nkey E\nuntil \"Main menu\"\nkey 4\n"
      "silence 1000\ntones\n");
  ASSERT_EQ(expected.size(), 9u) << "E, 4 and R";
  RunOnTime([&](Lateness* lateness) {
    StartAtTheMainMenu();
    if (HasFatalFailure()) return;
    int64_t four = recorder_.frames();
    trainer_->Type("4", 0);
    AwaitSoundThenSilence(four, 1000, 10000);
    ExpectSameTones(expected, 800, lateness);
  });
}

TEST_F(TrainerSoundTest, AStationCalls) {
  // The first item of the main menu and the first of the drill's setup
  // begin a run; QZ1AB calls once the call delay has passed.
  std::vector<SimTone> expected = SimulatedTones(
      "until \"Key anything\"\nkey E\nuntil \"Main menu\"\nkey 1\n"
      "until \"Begin\"\nkey 1\nuntil \"Remaining time:\"\nsilence 1500\n"
      "tones\n");
  int stationTones = 0;
  for (const SimTone& t : expected) stationTones += t.hz == 600;
  EXPECT_EQ(stationTones, 19) << "QZ1AB: --.- --.. .---- .- -...";
  RunOnTime([&](Lateness* lateness) {
    StartAtTheMainMenu();
    if (HasFatalFailure()) return;
    trainer_->Type("1");
    ASSERT_TRUE(trainer_->AwaitShown("Begin", 5000));
    trainer_->Type("1", 0);
    ASSERT_TRUE(trainer_->AwaitShown("Remaining time:", 5000));
    AwaitSoundThenSilence(recorder_.frames(), 1500, 20000);
    ExpectSameTones(expected, 800, lateness);
  });
}

}  // namespace
}  // namespace paxmere
