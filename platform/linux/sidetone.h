// The speaker of the Linux platform: one PortAudio output stream, opened at
// start and kept open, that plays the sidetone. ToneOn and ToneOff only
// store the request in an atomic, so the tick handler and the sender may
// call them at any moment; the audio callback picks the request up at its
// next buffer and renders it through a BandMixer. Under band conditions
// the station's tone has a request of its own, and the conditions and an
// interfering signal reach the callback through atomics and one
// preallocated slot, so that it never waits for the foreground.
//
// The stream goes to a JACK server where one runs (PipeWire's JACK server
// counts), else to ALSA's default device, which is where PipeWire and
// PulseAudio take their clients through ALSA's plugins; --audio names one.

#ifndef PAXMERE_PLATFORM_LINUX_SIDETONE_H_
#define PAXMERE_PLATFORM_LINUX_SIDETONE_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "sound/band_conditions.h"
#include "sound/band_mixer.h"

struct PaStreamCallbackTimeInfo;

namespace paxmere {

// Which sound system the sidetone plays through: kAny picks JACK when a
// server answers, else ALSA.
enum class SoundApi { kAny, kJack, kAlsa };

class Sidetone {
 public:
  Sidetone() = default;
  ~Sidetone();  // Closes.
  Sidetone(const Sidetone&) = delete;
  Sidetone& operator=(const Sidetone&) = delete;

  // The name the stream's JACK client asks for, before Open; the server
  // may add a number when another client has it.
  static constexpr const char* kJackClientName = "paxmere";
  void SetJackClientName(std::string name) { jackName_ = std::move(name); }

  // Opens and starts a low-latency stream on the default output device of
  // api. False with a reason when there is none; the sidetone is silent
  // then.
  bool Open(SoundApi api, std::string* error);
  void Close();
  bool open() const { return stream_ != nullptr; }

  // Never block; callable from any thread, the tick handler included.
  void ToneOn(uint16_t hz) { request_.store(hz, std::memory_order_relaxed); }
  void ToneOff() { request_.store(0, std::memory_order_relaxed); }
  uint16_t request() const { return request_.load(std::memory_order_relaxed); }

  // The band. On a clean band the station's tone is the one request
  // above; under conditions it is a voice of its own. The conditions from
  // the foreground; the station's tone from it or the tick step.
  void StationToneOn(uint16_t hz);
  void StationToneOff() { StationToneOn(0); }
  uint16_t stationRequest() const {
    return station_.load(std::memory_order_relaxed);
  }
  void SetBandConditions(const BandConditions& conditions);
  // False when the callback has not yet taken the signal handed to it
  // before: this one is dropped then.
  bool StartQrm(const QrmSignal& signal);

  // What the device granted, once open: the output latency in seconds
  // (from a request to the sound leaving the device, the buffer included)
  // and the sample rate.
  double outputLatency() const { return latency_; }
  double sampleRate() const { return rate_; }
  std::string deviceName() const { return device_; }
  // "JACK", "ALSA", as PortAudio names the host API in use.
  std::string apiName() const { return api_; }
  // The real-time priority of the thread the callback runs on (0 for a
  // thread of normal priority), or -1 before the first buffer.
  int CallbackPriority() const;
  // Buffers the callback has rendered, and those the device reported as
  // having run dry before them.
  uint64_t buffers() const { return buffers_.load(); }
  uint64_t underflows() const { return underflows_.load(); }
  // Sleeps until the callback has rendered the stream's first buffer (so
  // CallbackPriority knows its thread), or until the monotonic clock
  // reaches deadlineNs: true once it has. False at once when not open.
  bool AwaitFirstBuffer(int64_t deadlineNs) const;

 private:
  static int Callback(const void* in, void* out, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, unsigned long flags,
                      void* self);
  void Fill(float* out, unsigned long frames, unsigned long flags);

  std::atomic<uint16_t> request_{0};
  std::atomic<uint16_t> station_{0};
  // The conditions, one byte each (qrn, depth, rate, qrm), as one word so
  // that the callback never sees half of a change.
  std::atomic<uint32_t> conditions_{0};
  // The conditions as the foreground set them last; read by the tick
  // step too, which plays the station's scheduled edges.
  std::atomic<bool> bandOn_{false};
  uint32_t applied_ = 0;  // the conditions the mixer has, in the callback
  // The interfering signal: written by the foreground only once the
  // callback has taken the last one (taken == handed), then handed on.
  QrmSignal qrmSlot_;
  std::atomic<uint32_t> qrmHanded_{0};
  std::atomic<uint32_t> qrmTaken_{0};
  std::unique_ptr<BandMixer> mixer_;
  void* stream_ = nullptr;  // PaStream
  bool initialised_ = false;
  int channels_ = 1;
  double latency_ = 0;
  double rate_ = 0;
  std::string device_;
  std::string api_;
  std::string jackName_ = kJackClientName;
  // The kernel's id of the callback's thread, 0 before the first buffer.
  std::atomic<int> callbackThread_{0};
  std::atomic<uint64_t> buffers_{0};
  std::atomic<uint64_t> underflows_{0};
  // 1 once the stream's first buffer is rendered; AwaitFirstBuffer sleeps
  // on it (a futex word) and the callback wakes it, once a stream.
  std::atomic<uint32_t> firstBuffer_{0};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SIDETONE_H_
