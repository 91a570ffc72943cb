// The MIDI paddle through a real JACK server (the jack_server fixture's
// dummy backend): a test client plays the notes, RtMidi's JACK client
// takes them in on JACK's process thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "platform/linux/jack_midi_player_testutil.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/poll_testutil.h"

namespace paxmere {
namespace {

bool Eventually(const std::function<bool()>& condition) {
  return PollUntil(condition, 5000, 1);
}

class MidiPaddleJackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!player_.Open(name_, &whyNot)) GTEST_SKIP() << whyNot;
  }

  // A client name of this process's own, so that runs side by side on
  // one server never meet.
  std::string name_ = "keyer-" + std::to_string(getpid()) + "-test";
  JackMidiPlayer player_;
};

TEST_F(MidiPaddleJackTest, ThePlayersPortIsListedAndChosenByName) {
  std::vector<MidiInput> inputs = MidiInputs();
  std::string error;
  int chosen = ChooseMidiInput(inputs, name_, &error);
  ASSERT_GE(chosen, 0) << error;
  EXPECT_EQ(inputs[chosen].name, player_.portName());
  EXPECT_EQ(inputs[chosen].system, "JACK");
}

TEST_F(MidiPaddleJackTest, NotesFromJackMoveTheContacts) {
  MidiPaddle paddle;
  ASSERT_TRUE(paddle.Open(player_.portName())) << paddle.error();
  ASSERT_TRUE(player_.AwaitListener(2000));
  EXPECT_EQ(paddle.inputName(), player_.portName() + " (JACK)");
  struct Step {
    int note;
    int velocity;  // 0: note off; -1: note on of velocity 0
    bool dot, dash;
  };
  const Step steps[] = {
      {1, 100, true, false}, {1, 0, false, false},  {2, 100, false, true},
      {2, -1, false, false}, {0, 100, true, false}, {0, 0, false, false},
  };
  for (const Step& s : steps) {
    if (s.velocity > 0) player_.NoteOn(s.note, s.velocity, 3);
    if (s.velocity == 0) player_.NoteOff(s.note, 3);
    if (s.velocity < 0) player_.NoteOn(s.note, 0, 3);
    EXPECT_TRUE(Eventually([&] {
      return paddle.DotClosed() == s.dot && paddle.DashClosed() == s.dash;
    })) << "note "
        << s.note << " velocity " << s.velocity;
  }
  paddle.Close();
  EXPECT_FALSE(paddle.isOpen());
}

TEST_F(MidiPaddleJackTest, AClosedInputReadsAsLeversOpen) {
  MidiPaddle paddle;
  ASSERT_TRUE(paddle.Open(name_)) << paddle.error();
  ASSERT_TRUE(player_.AwaitListener(2000));
  player_.NoteOn(MidiPaddle::kDotNote);
  player_.NoteOn(MidiPaddle::kDashNote);
  ASSERT_TRUE(Eventually([&] { return paddle.DotClosed(); }));
  ASSERT_TRUE(Eventually([&] { return paddle.DashClosed(); }));
  paddle.Close();
  EXPECT_FALSE(paddle.DotClosed());
  EXPECT_FALSE(paddle.DashClosed());
}

TEST_F(MidiPaddleJackTest, AnInputThatIsNotThereIsRefusedWithTheReason) {
  MidiPaddle paddle;
  EXPECT_FALSE(paddle.Open("no-such-paddle"));
  EXPECT_EQ(paddle.error(), "no MIDI input is called 'no-such-paddle'");
  EXPECT_FALSE(paddle.isOpen());
}

}  // namespace
}  // namespace paxmere
