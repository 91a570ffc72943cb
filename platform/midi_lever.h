// The levers of a MIDI paddle, as USB paddle adapters in MIDI mode send
// them: note 1 is the dot lever and note 2 the dash lever, note 0 a
// straight key that keys the dot contact; a note on closes its contact, a
// note off (or a note on of velocity 0) opens it, on any channel. The
// Linux MIDI paddle and the browser's read their messages through this, so
// the two platforms take the same notes.

#ifndef PAXMERE_PLATFORM_MIDI_LEVER_H_
#define PAXMERE_PLATFORM_MIDI_LEVER_H_

#include <cstddef>
#include <cstdint>
#include <optional>

namespace paxmere {

inline constexpr int kMidiStraightKeyNote = 0;
inline constexpr int kMidiDotNote = 1;
inline constexpr int kMidiDashNote = 2;

// The notes held, one bit a note, as the contacts read them.
constexpr uint8_t MidiNoteBit(int note) {
  return static_cast<uint8_t>(1u << note);
}
inline constexpr uint8_t kMidiDotNotes =
    MidiNoteBit(kMidiDotNote) | MidiNoteBit(kMidiStraightKeyNote);
inline constexpr uint8_t kMidiDashNotes = MidiNoteBit(kMidiDashNote);

struct MidiLeverChange {
  uint8_t note;  // its MidiNoteBit
  bool closes;
  bool operator==(const MidiLeverChange&) const = default;
};

// What one whole MIDI message does to the levers; nothing for any other
// message (other notes, controllers, a message cut short).
std::optional<MidiLeverChange> MidiLeverMove(const uint8_t* message,
                                             size_t size);

// The notes held after the message.
constexpr uint8_t MidiNotesAfter(uint8_t notes, MidiLeverChange change) {
  return change.closes ? static_cast<uint8_t>(notes | change.note)
                       : static_cast<uint8_t>(notes & ~change.note);
}

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_MIDI_LEVER_H_
