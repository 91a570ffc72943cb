#include "platform/web/web_paddle.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

int32_t Midi(int status, int note, int velocity) {
  return (WebPaddle::kMidi << 24) | (status << 16) | (note << 8) | velocity;
}

int32_t Serial(uint8_t lines) {
  return (WebPaddle::kSerialLines << 24) | lines;
}

constexpr uint8_t kBoth = kLineRi | kLineDcd;

TEST(WebPaddleTest, MidiNotesCloseTheContactsOfTheImaginaryPort) {
  // Each row: an event and the status after it, from the last row's.
  struct Step {
    int32_t event;
    uint8_t status;
  } steps[] = {
      {Midi(0x90, 1, 100), kLineDcd},   // dot lever closes RI
      {Midi(0x9F, 2, 1), 0},            // dash too, any channel
      {Midi(0x80, 1, 64), kLineRi},     // note off opens the dot
      {Midi(0x90, 2, 0), kBoth},        // velocity 0 opens the dash
      {Midi(0x90, 0, 100), kLineDcd},   // the straight key is the dot
      {Midi(0x90, 60, 100), kLineDcd},  // other notes change nothing
      {Midi(0x80, 0, 0), kBoth},
  };
  WebPaddle paddle;
  EXPECT_EQ(paddle.Status(true), kBoth);
  int row = 0;
  for (const Step& s : steps) {
    EXPECT_TRUE(paddle.Handle(s.event));
    EXPECT_EQ(paddle.Status(true), s.status) << "row " << row++;
  }
  // Unsupplied, the imaginary port reads as nothing attached.
  paddle.Handle(Midi(0x90, 1, 100));
  EXPECT_EQ(paddle.Status(false), 0);
}

TEST(WebPaddleTest, ASerialPortShowsItsChosenLinesInTheKeyersPlaces) {
  struct Case {
    PaddleLines lines;
    uint8_t serial;  // as the port reads
    uint8_t status;  // as the keyer reads it, RI and DCD
  } cases[] = {
      {{}, kLineRi | kLineDcd, kBoth},
      {{}, kLineDcd, kLineDcd},      // dot closed
      {{}, kLineDsr | kLineCts, 0},  // nothing on RI, DCD
      {{kLineDsr, kLineCts}, kLineDsr | kLineCts, kBoth},
      {{kLineDsr, kLineCts}, kLineCts, kLineDcd},     // dot closed
      {{kLineDsr, kLineCts}, kLineRi | kLineDcd, 0},  // both closed
      {{kLineCts, kLineRi}, kLineCts, kLineRi},       // dash closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PaddleLinesText(c.lines) + " " + std::to_string(c.serial));
    WebPaddle paddle(c.lines);
    EXPECT_FALSE(paddle.serial());
    EXPECT_TRUE(paddle.Handle(Serial(c.serial)));
    EXPECT_TRUE(paddle.serial());
    // The real port's lines, whatever the imaginary supply.
    EXPECT_EQ(paddle.Status(false) & kBoth, c.status);
  }
}

TEST(WebPaddleTest, AMidiLeverAddsToTheSerialPortAndAPortGoneOpensBoth) {
  WebPaddle paddle;
  paddle.Handle(Serial(kLineRi));  // the serial paddle's dash closed
  paddle.Handle(Midi(0x90, 1, 100));
  EXPECT_EQ(paddle.Status(true) & kBoth, 0);
  paddle.Handle(Midi(0x80, 1, 0));
  paddle.Handle(WebPaddle::kSerialGone << 24);
  // Unplugged, the port reads as the imaginary one at rest.
  EXPECT_FALSE(paddle.serial());
  EXPECT_EQ(paddle.Status(true), kBoth);
  // The keyboard's events are not the paddle's.
  EXPECT_FALSE(paddle.Handle(1 << 24));
}

}  // namespace
}  // namespace paxmere
