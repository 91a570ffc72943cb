/*
 * Refuses a message by length, then kind, then note, before reading its velocity.
 */
#include "platform/midi_lever.h"

namespace paxmere {

std::optional<MidiLeverChange> MidiLeverMove(const uint8_t* message,
                                             size_t size) {
  if (size < 3) return std::nullopt;
  uint8_t kind = message[0] & 0xF0;
  if (kind != 0x90 && kind != 0x80) return std::nullopt;
  int note = message[1];
  if (note > kMidiDashNote) return std::nullopt;
  // Bytes 0x93, 2, 0 give {4, false}: the channel is masked off and velocity 0 opens.
  return MidiLeverChange{MidiNoteBit(note), kind == 0x90 && message[2] != 0};
}

}  // namespace paxmere
