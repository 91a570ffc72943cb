// A MIDI source on a JACK server, for the tests and the benchmark of the
// MIDI paddle: a JACK client with one MIDI output port that sends the note
// on and note off messages it is handed, each in the next period of the
// server, and notes when it sent each. Each message is sent again in the
// periods that follow, for a while: on a loaded machine a client that
// misses a period misses its messages, and the levers' notes are states,
// so twice is as once. It joins the server that
// JACK_DEFAULT_SERVER names (the jack_server fixture's) and never starts
// one.

#ifndef PAXMERE_PLATFORM_LINUX_JACK_MIDI_PLAYER_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_JACK_MIDI_PLAYER_TESTUTIL_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace paxmere {

class JackMidiPlayer {
 public:
  JackMidiPlayer() = default;
  ~JackMidiPlayer();  // Leaves the server.
  JackMidiPlayer(const JackMidiPlayer&) = delete;
  JackMidiPlayer& operator=(const JackMidiPlayer&) = delete;

  // Joins the server as clientName with the output port "out". False with
  // the reason a test skips for when there is no server to join.
  bool Open(const std::string& clientName, std::string* whyNot);
  // "clientName:out", as a MIDI input list shows it.
  std::string portName() const;
  // Waits until some input is connected to the port; false after
  // timeoutMs. Notes sent before reach nobody.
  bool AwaitListener(int timeoutMs) const;

  // Queues a note on (with velocity) or a note off on channel; returns at
  // once. One thread hands the notes.
  void NoteOn(int note, int velocity = 100, int channel = 0);
  void NoteOff(int note, int channel = 0);
  // Queues any three-byte message.
  void Send(uint8_t status, uint8_t data1, uint8_t data2);
  // Waits until every message queued has been sent; false after
  // timeoutMs. The monotonic time the last one went out.
  bool AwaitSent(int timeoutMs) const;
  int64_t lastSentNs() const { return sentNs_.load(); }

 private:
  static int Process(uint32_t frames, void* self);

  struct Message {
    uint8_t bytes[3];
  };
  static constexpr uint32_t kQueue = 256;

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  std::array<Message, kQueue> queue_{};
  std::atomic<uint32_t> queued_{0};  // written by the test thread
  std::atomic<uint32_t> sent_{0};    // written by the process callback
  std::atomic<int64_t> sentNs_{0};
  // The process callback's own: the first message still repeated, and
  // the period in which each message was first sent.
  uint32_t repeatFrom_ = 0;
  std::array<uint64_t, kQueue> firstPeriod_{};
  uint64_t period_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_JACK_MIDI_PLAYER_TESTUTIL_H_
