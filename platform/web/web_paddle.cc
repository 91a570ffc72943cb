/*
 * Folds page events into held MIDI notes and serial lines, from which Status works out the keyer's
 * modem status at each call.
 */
#include "platform/web/web_paddle.h"

#include "platform/midi_lever.h"

namespace paxmere {

bool WebPaddle::Handle(int32_t event) {
  // Event 0x08900164 splits into kind 8 and value 0x900164.
  int32_t value = event & 0xFFFFFF;
  switch (event >> 24) {
    case kMidi: {
      const uint8_t message[3] = {static_cast<uint8_t>(value >> 16),
                                  static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value)};
      if (auto change = MidiLeverMove(message, sizeof message)) {
        notes_ = MidiNotesAfter(notes_, *change);
      }
      // True even when no lever moved, or HandleInput would pass the event to the keyboard.
      return true;
    }
    case kSerialLines:
      serial_ = true;
      serialLines_ = static_cast<uint8_t>(value) & kInputLines;
      return true;
    case kSerialGone:
      serial_ = false;
      return true;
    default:
      return false;
  }
}

uint8_t WebPaddle::Status(bool supplied) const {
  uint8_t status;
  if (serial_) {
    status = StatusForKeyer(serialLines_, lines_);
  } else {
    if (!supplied) return 0;
    status = kKeyerLines;
  }
  // A cleared bit is a closed contact, so MIDI can close contacts but never open the serial
  // port's.
  return status & ~ClosedKeyerLines((notes_ & kMidiDotNotes) != 0,
                                    (notes_ & kMidiDashNotes) != 0);
}

}  // namespace paxmere
