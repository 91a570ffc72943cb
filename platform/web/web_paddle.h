// The paddles the page brings beside the keyboard: a MIDI input (Web
// MIDI: the notes of platform/midi_lever.h, as on Linux) and a serial
// port the user picked (Web Serial: its modem lines, the two contacts on
// the lines --lines names, RI and DCD by default). The page reports their
// messages and line changes as events (kind << 24 | value, as
// web_page.js encodes them), which the web platform feeds in at each tick,
// the only place the contacts are read.

#ifndef PAXMERE_PLATFORM_WEB_WEB_PADDLE_H_
#define PAXMERE_PLATFORM_WEB_WEB_PADDLE_H_

#include <cstdint>

#include "platform/paddle_lines.h"

namespace paxmere {

class WebPaddle {
 public:
  enum Kind : int32_t {
    kMidi = 8,         // value: status << 16 | data1 << 8 | data2
    kSerialLines = 9,  // value: the input lines as modem status bits
    kSerialGone = 10,  // the port was closed or unplugged
  };

  explicit WebPaddle(PaddleLines lines = {}) : lines_(lines) {}

  // Takes one event of the kinds above; false for any other kind.
  bool Handle(int32_t event);

  bool serial() const { return serial_; }
  // The modem status of the port as the keyer reads it, before the
  // keyboard's contacts: a serial port's chosen lines in RI's and DCD's
  // bits; without one, the imaginary port's, both contacts open where RTS
  // supplies them (supplied) and nothing attached otherwise. The MIDI
  // levers held clear their contacts' bits.
  uint8_t Status(bool supplied) const;

 private:
  PaddleLines lines_;
  uint8_t notes_ = 0;  // the MIDI notes held, MidiNoteBit each
  bool serial_ = false;
  uint8_t serialLines_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_PADDLE_H_
