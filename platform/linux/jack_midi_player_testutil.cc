/*
 * Plays MIDI messages through a ring shared by one sending thread and JACK's process callback.
 * Send fills a slot and then raises queued_; Process writes the waiting messages into the port's
 * buffer and then raises sent_, which AwaitSent watches. Both counters run on without being reset
 * and are reduced modulo kQueue only to find a slot.
 */
#include "platform/linux/jack_midi_player_testutil.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdlib>

#include "platform/linux/realtime.h"

namespace paxmere {

namespace {
// A missing server is an expected outcome that Open reports through whyNot, so JACK's own messages
// are swallowed.
void Quiet(const char*) {}
}  // namespace

JackMidiPlayer::~JackMidiPlayer() {
  // Closing the client also ends the callbacks, which use this object.
  if (client_ != nullptr) jack_client_close(client_);
}

bool JackMidiPlayer::Open(const std::string& clientName, std::string* whyNot) {
  jack_set_error_function(Quiet);
  jack_set_info_function(Quiet);
  jack_status_t status;
  client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
  if (client_ == nullptr) {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    *whyNot = std::string("no JACK server to play MIDI through (") +
              (server != nullptr ? server : "default") + ")";
    return false;
  }
  port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE,
                             JackPortIsOutput, 0);
  // The callback has to be set before activation, and port_ before both, since Process may run as
  // soon as the client is active.
  if (port_ == nullptr ||
      jack_set_process_callback(client_, &JackMidiPlayer::Process, this) != 0 ||
      jack_activate(client_) != 0) {
    *whyNot = "the JACK server refused a MIDI output port";
    jack_client_close(client_);
    // Keeps the destructor from closing the client a second time.
    client_ = nullptr;
    return false;
  }
  return true;
}

std::string JackMidiPlayer::portName() const {
  return client_ != nullptr ? jack_port_name(port_) : "";
}

bool JackMidiPlayer::AwaitListener(int timeoutMs) const {
  int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1000000;
  while (client_ == nullptr || jack_port_connected(port_) == 0) {
    if (MonotonicNs() > deadline) return false;
    SleepUntilNs(MonotonicNs() + 1000000);
  }
  // The new connection takes effect from the server's next period on.
  SleepUntilNs(MonotonicNs() + 20000000);
  return true;
}

void JackMidiPlayer::Send(uint8_t status, uint8_t data1, uint8_t data2) {
  uint32_t at = queued_.load(std::memory_order_relaxed);
  // The test hands far fewer notes at a time than the queue holds.
  while (at - sent_.load(std::memory_order_acquire) >= kQueue) {
    SleepUntilNs(MonotonicNs() + 100000);
  }
  queue_[at % kQueue] = Message{{status, data1, data2}};
  // The release comes after the slot is filled, so a callback that acquires the new count also
  // sees the bytes.
  queued_.store(at + 1, std::memory_order_release);
}

void JackMidiPlayer::NoteOn(int note, int velocity, int channel) {
  Send(static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(note),
       static_cast<uint8_t>(velocity));
}

void JackMidiPlayer::NoteOff(int note, int channel) {
  Send(static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(note), 64);
}

bool JackMidiPlayer::AwaitSent(int timeoutMs) const {
  int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1000000;
  while (sent_.load() != queued_.load()) {
    if (MonotonicNs() > deadline) return false;
    SleepUntilNs(MonotonicNs() + 100000);
  }
  return true;
}

int JackMidiPlayer::Process(uint32_t frames, void* self) {
  // How many periods a message is sent again: about 100 ms at 48 kHz in
  // periods of 64 frames.
  constexpr uint64_t kRepeats = 75;
  auto* player = static_cast<JackMidiPlayer*>(self);
  void* buffer = jack_port_get_buffer(player->port_, frames);
  jack_midi_clear_buffer(buffer);
  uint64_t period = ++player->period_;
  uint32_t fresh = player->sent_.load(std::memory_order_relaxed);
  uint32_t queued = player->queued_.load(std::memory_order_acquire);
  uint32_t& from = player->repeatFrom_;
  // A message first sent in period 10 still goes out in period 85 (difference 75) and is retired
  // in period 86.
  while (from != fresh &&
         period - player->firstPeriod_[from % kQueue] > kRepeats) {
    ++from;
  }
  uint32_t sent = from;
  // Repeats go first and new messages after them, all at frame 0, so the queue's order is kept
  // within the period.
  for (; sent != queued; ++sent) {
    const Message& m = player->queue_[sent % kQueue];
    if (jack_midi_event_write(buffer, 0, m.bytes, 3) != 0) break;
    // Only a first sending is stamped; stamping repeats too would keep them going for ever.
    if (sent >= fresh) {
      player->firstPeriod_[sent % kQueue] = period;
    }
  }
  if (sent == fresh) return 0;  // nothing new
  // Stored before sent_, so that whoever sees the new count in AwaitSent finds the matching time.
  // Repeats alone leave it as it was.
  player->sentNs_.store(MonotonicNs());
  player->sent_.store(sent, std::memory_order_release);
  return 0;
}

}  // namespace paxmere
