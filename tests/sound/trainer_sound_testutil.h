// The real trainer run with its sidetone on the tests' JACK server and a
// recorder on its output, for the tests of what it plays: what the same
// session sounds like on the simulated machine, the comparison of the two,
// and a fixture that starts the trainer under a JACK client name of the
// test's own (so that tests side by side never record each other).

#ifndef PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_
#define PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"
#include "platform/linux/jack_recorder_testutil.h"
#include "platform/linux/lateness_testutil.h"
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

// The settings of drill_run: the keyer at 120 characters a minute and
// 800 Hz; the prompt voice at the same speed and 850 Hz; stations at 120
// and 600 Hz, keyed electronically. A case that times what it records
// runs each attempt through RunOnTime, and so starts the trainer anew in
// each.
class TrainerSoundTest : public testing::Test {
 protected:
  void SetUp() override;
  // Starts paxmere with options on the JACK server, in a directory of its
  // own with the drill's files and with --verbose (so that its report
  // tells how its tick and sound kept time), connects the recorder to it
  // and watches its threads' waits for a CPU.
  void StartTrainer(const std::vector<std::string>& options);
  // The recording begins with the next sample.
  void BeginRecording();
  // Starts the trainer without options and, recording from the title box
  // on, types the E that leaves it for the main menu.
  void StartAtTheMainMenu();
  // Waits until the trainer has sounded something from sample from on,
  // then until it has been silent for ms.
  void AwaitSoundThenSilence(int64_t from, int ms, int limitMs);
  // Ends the trainer and notes in lateness what its report says came late
  // of its tick.
  void EndTrainer(Lateness* lateness);
  // Ends the trainer and compares what was recorded against the
  // simulated tones: pitch, the length of each tone, and the space before
  // it where the simulation keys it soon after the one before (within a
  // letter; what comes between letters depends on when the user typed),
  // and the envelope of each tone whose edges came when they were asked
  // for. The tones at keyerHz are the keyer's, the others the sender's
  // voices. What came late is noted in lateness and not timed.
  void ExpectSameTones(const std::vector<SimTone>& expected, int keyerHz,
                       Lateness* lateness);

  JackRecorder recorder_;
  std::string client_;
  std::optional<ScratchDir> dir_;
  std::optional<TrainerSession> trainer_;
  std::optional<CpuWaitWatch> watch_;
  int64_t from_ = 0;
  JackRecorder::Counts counts_;
  int64_t beganNs_ = 0;  // when the recording began, on the monotonic clock
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_SOUND_TRAINER_SOUND_TESTUTIL_H_
