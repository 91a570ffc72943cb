// The real trainer run with its sidetone on the tests' JACK server and a
// recorder on its output, for the tests of what it plays: what the same
// session sounds like on the simulated machine, the comparison of the two,
// and a fixture that starts the trainer under a JACK client name of the
// test's own (so that tests side by side never record each other).

#ifndef PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_
#define PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/jack_recorder_testutil.h"
#include "tests/harness/trainer_session_testutil.h"

namespace paxmere {

// A tone as the simulated machine sounds it, in ticks.
struct SimTone {
  int hz = 0;
  int64_t on = 0, off = 0;
};

// The tone changes of a paxmere-sim script (which ends with a `tones`
// line) run with the settings of the drill_run test.
std::vector<SimTone> SimulatedTones(const std::string& script);

// Compares what was recorded from sample from on against the simulated
// tones: pitch and envelope, the length of each tone, and the space before
// it where the simulation keys it soon after the one before (within a
// letter; what comes between letters depends on when the user typed).
// The tones at keyerHz are the keyer's, the others the sender's voices.
void ExpectSameTones(const JackRecorder& recorder, int64_t from,
                     const std::vector<SimTone>& expected, int keyerHz);

// The settings of drill_run: the keyer at 120 characters a minute and
// 800 Hz; the prompt voice at the same speed and 850 Hz; stations at 120
// and 600 Hz, keyed electronically.
class TrainerSoundTest : public testing::Test {
 protected:
  void SetUp() override;
  // Starts paxmere with options on the JACK server and connects the
  // recorder to it.
  void StartTrainer(const std::vector<std::string>& options);
  // Waits until the trainer has sounded something from sample from on,
  // then until it has been silent for ms.
  void AwaitSoundThenSilence(int64_t from, int ms, int limitMs);

  JackRecorder recorder_;
  ScratchDir dir_;
  TrainerSession trainer_;
  std::string client_;
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_
