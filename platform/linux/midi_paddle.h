// A paddle on a MIDI input, as USB paddle adapters in MIDI mode send it:
// note 1 is the dot lever and note 2 the dash lever, note 0 a straight key
// that keys the dot contact; a note on closes its contact, a note off (or
// a note on of velocity 0) opens it, on any channel. RtMidi delivers the
// messages on a thread of its own (JACK's process thread, or its ALSA
// reader); the contacts reach the tick through one atomic word, so
// neither ever waits for the other. The Linux platform holds one and opens
// it on first use; paxmere and keycheck list the inputs with Inputs().

#ifndef PAXMERE_PLATFORM_LINUX_MIDI_PADDLE_H_
#define PAXMERE_PLATFORM_LINUX_MIDI_PADDLE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_lever.h"

class RtMidiIn;

namespace paxmere {

// One MIDI input as the user chooses it: its name as RtMidi gives it and
// the system it comes through ("ALSA", "JACK").
struct MidiInput {
  std::string name;
  std::string system;
};

// Every MIDI input the machine offers now, through each system RtMidi
// speaks; a system that cannot be reached (no ALSA sequencer, no JACK
// server) offers none and says nothing.
std::vector<MidiInput> MidiInputs();

// The lines `--paddle=midi` prints: the inputs, numbered from 1, or why
// there is nothing to choose.
std::vector<std::string> MidiInputList(const std::vector<MidiInput>& inputs);
// Prints that list of the inputs there are now on standard output.
void PrintMidiInputs();

// Which of inputs `choice` names: its number in the list (from 1), its
// whole name, or a part of the name found in one input only. -1 with the
// reason when it names none or several.
int ChooseMidiInput(const std::vector<MidiInput>& inputs,
                    const std::string& choice, std::string* error);

class MidiPaddle {
 public:
  // The notes of the levers.
  static constexpr int kStraightKeyNote = kMidiStraightKeyNote;
  static constexpr int kDotNote = kMidiDotNote;
  static constexpr int kDashNote = kMidiDashNote;

  MidiPaddle();
  ~MidiPaddle();  // Closes.
  MidiPaddle(const MidiPaddle&) = delete;
  MidiPaddle& operator=(const MidiPaddle&) = delete;

  // Connects to the input that choice names (see ChooseMidiInput). False
  // when there is none or it cannot be opened; error() says why.
  bool Open(const std::string& choice);
  void Close();
  bool isOpen() const { return open_.load(std::memory_order_acquire); }
  // The input connected to, as listed.
  const std::string& inputName() const { return inputName_; }
  const std::string& error() const { return error_; }

  // One MIDI message as it came in. Any thread, one at a time: RtMidi's
  // delivery thread, or a test.
  void Take(const uint8_t* message, size_t size);

  // --- Never block; callable from the tick. ---
  bool DotClosed() const {
    return (notes_.load(std::memory_order_acquire) & kMidiDotNotes) != 0;
  }
  bool DashClosed() const {
    return (notes_.load(std::memory_order_acquire) & kMidiDashNotes) != 0;
  }
  // Messages taken so far, any kind.
  uint64_t messages() const {
    return messages_.load(std::memory_order_relaxed);
  }

 private:
  std::unique_ptr<RtMidiIn> in_;
  std::string inputName_;
  std::string error_;
  // The notes held, one bit each: the contacts as the tick reads them.
  std::atomic<uint8_t> notes_{0};
  std::atomic<bool> open_{false};
  std::atomic<uint64_t> messages_{0};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_MIDI_PADDLE_H_
