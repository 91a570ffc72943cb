#include "platform/linux/midi_paddle.h"

#include <gtest/gtest.h>

#include <vector>

namespace paxmere {
namespace {

TEST(MidiPaddleTest, NotesMoveTheContacts) {
  // Each row: a message and the contacts after it, from the last row's.
  struct Step {
    std::vector<uint8_t> message;
    bool dot, dash;
  };
  const Step steps[] = {
      {{0x90, 1, 100}, true, false},   // dot lever closes
      {{0x80, 1, 64}, false, false},   // note off opens it
      {{0x9F, 2, 1}, false, true},     // any channel, any velocity
      {{0x90, 2, 0}, false, false},    // velocity 0 opens
      {{0x90, 1, 90}, true, false},    // squeeze: both held
      {{0x90, 2, 90}, true, true},     //
      {{0x80, 1, 0}, false, true},     // each lever opens alone
      {{0x80, 2, 0}, false, false},    //
      {{0x90, 0, 100}, true, false},   // the straight key keys the dot
      {{0x90, 1, 100}, true, false},   // with the dot lever as well
      {{0x80, 0, 0}, true, false},     // the lever still holds it
      {{0x80, 1, 0}, false, false},    //
      {{0x90, 3, 100}, false, false},  // other notes are no contact
      {{0x90, 60, 100}, false, false},
      {{0xB0, 1, 127}, false, false},  // nor is a controller
      {{0xA0, 1, 100}, false, false},  // or aftertouch
      {{0x90, 1}, false, false},       // a message cut short is nothing
  };
  MidiPaddle paddle;
  EXPECT_FALSE(paddle.DotClosed());
  EXPECT_FALSE(paddle.DashClosed());
  int row = 0;
  for (const Step& s : steps) {
    paddle.Take(s.message.data(), s.message.size());
    EXPECT_EQ(paddle.DotClosed(), s.dot) << "row " << row;
    EXPECT_EQ(paddle.DashClosed(), s.dash) << "row " << row;
    ++row;
  }
  EXPECT_EQ(paddle.messages(), std::size(steps));
}

TEST(MidiPaddleTest, AnInputIsChosenByNumberNameOrAPartOfIt) {
  const std::vector<MidiInput> inputs = {
      {"Midi Through:Midi Through Port-0 14:0", "ALSA"},
      {"CW Paddle:CW Paddle MIDI 1 20:0", "ALSA"},
      {"a2j:CW Paddle", "JACK"},
      {"keyer:out", "JACK"},
  };
  struct Case {
    const char* choice;
    int index;
    const char* says;
  };
  const Case cases[] = {
      {"1", 0, ""},
      {"4", 3, ""},
      {"0", -1, "there is no MIDI input number 0 (1 to 4)"},
      {"5", -1, "there is no MIDI input number 5 (1 to 4)"},
      {"99999999999999999999", -1, "no MIDI input number 9999"},
      {"keyer:out", 3, ""},
      {"Through", 0, ""},
      {"Paddle MIDI", 1, ""},
      {"CW Paddle", -1, "several MIDI inputs: 'CW Paddle:CW Paddle MIDI"},
      {"a2j:CW Paddle", 2, ""},  // a whole name wins over parts
      {"paddle", -1, "no MIDI input is called 'paddle'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ChooseMidiInput(inputs, c.choice, &error), c.index) << c.choice;
    EXPECT_NE(error.find(c.says), std::string::npos)
        << c.choice << ": " << error;
  }
  std::string error;
  EXPECT_EQ(ChooseMidiInput({}, "1", &error), -1);
  EXPECT_EQ(error, "no MIDI input found for --paddle=midi:1");
}

TEST(MidiPaddleTest, TheListNumbersTheInputsFromOne) {
  EXPECT_EQ(
      MidiInputList({{"CW Paddle:MIDI 1 20:0", "ALSA"}, {"keyer:out", "JACK"}}),
      (std::vector<std::string>{
          "MIDI inputs (choose one with --paddle=midi:NUMBER or "
          "--paddle=midi:NAME):",
          "  1  CW Paddle:MIDI 1 20:0 (ALSA)", "  2  keyer:out (JACK)"}));
  ASSERT_EQ(MidiInputList({}).size(), 1u);
  EXPECT_EQ(MidiInputList({})[0].rfind("No MIDI inputs found", 0), 0u);
}

}  // namespace
}  // namespace paxmere
