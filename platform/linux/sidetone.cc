/*
 * Sounds the tones and band noises through PortAudio. Open picks a device, builds the mixer and
 * starts a stream, whose callback ends in Fill; Fill picks up the latest tones, band conditions
 * and QRM signal, then renders one buffer. The setters hand their values over through atomics, so
 * neither side takes a lock here. CallbackPriority has an answer only after the first buffer,
 * which AwaitFirstBuffer waits for. Close undoes whatever part of Open succeeded.
 */
#include "platform/linux/sidetone.h"

#include <fcntl.h>
#include <pa_jack.h>
#include <portaudio.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

// The latency asked for; the device may grant more.
constexpr double kWantedLatency = 0.008;

// ALSA and JACK chatter on standard error while PortAudio probes them,
// which would only confuse a user who asked for nothing. The one line that
// matters is written by the caller from the error this returns.
class QuietStderr {
 public:
  QuietStderr() {
    // Text already buffered must reach the real standard error before the descriptor is switched.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If dup failed there would be no way back, so standard error is then left as it is. The
    // switch holds for the whole process, other threads included.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The output device api offers, paNoDevice when it has none. A JACK host
// API whose client could not reach a server lists no device.
PaDeviceIndex ApiDevice(PaHostApiTypeId type) {
  PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(type);
  // A negative index is a PortAudio error, such as a host API that was not built in.
  if (api < 0) return paNoDevice;
  const PaHostApiInfo* info = Pa_GetHostApiInfo(api);
  if (info == nullptr || info->deviceCount == 0) return paNoDevice;
  return info->defaultOutputDevice;
}

// A named API never falls back to another; kAny tries JACK, then ALSA, then PortAudio's default.
// The error is written only when no device is found.
PaDeviceIndex ChooseDevice(SoundApi api, std::string* error) {
  PaDeviceIndex device = paNoDevice;
  switch (api) {
    case SoundApi::kJack:
      device = ApiDevice(paJACK);
      if (device == paNoDevice) *error = "no JACK server is running";
      return device;
    case SoundApi::kAlsa:
      device = ApiDevice(paALSA);
      if (device == paNoDevice) *error = "no ALSA output device";
      return device;
    case SoundApi::kAny:
      break;
  }
  device = ApiDevice(paJACK);
  if (device == paNoDevice) device = ApiDevice(paALSA);
  if (device == paNoDevice) device = Pa_GetDefaultOutputDevice();
  if (device == paNoDevice) *error = "no sound output device";
  return device;
}

// Packs the four levels into one word, so that a single atomic load gives Fill a matching set.
// Values are clamped first: 300 becomes 255 and -1 becomes 0, so none spills into its neighbour.
// With qrn 5, qsbDepth 2, qsbRate 3 and qrm 1 the word is 0x01030205.
uint32_t Pack(const BandConditions& c) {
  auto byte = [](int16_t v) { return static_cast<uint32_t>(std::clamp<int16_t>(v, 0, 255)); };
  return byte(c.qrn) | byte(c.qsbDepth) << 8 | byte(c.qsbRate) << 16 |
         byte(c.qrm) << 24;
}

BandConditions Unpack(uint32_t packed) {
  BandConditions c;
  c.qrn = static_cast<int16_t>(packed & 0xFF);
  c.qsbDepth = static_cast<int16_t>(packed >> 8 & 0xFF);
  c.qsbRate = static_cast<int16_t>(packed >> 16 & 0xFF);
  c.qrm = static_cast<int16_t>(packed >> 24 & 0xFF);
  return c;
}

}  // namespace

Sidetone::~Sidetone() { Close(); }

void Sidetone::StationToneOn(uint16_t hz) {
  if (bandOn_.load(std::memory_order_relaxed)) {
    station_.store(hz, std::memory_order_relaxed);
  } else {
    request_.store(hz, std::memory_order_relaxed);
  }
}

void Sidetone::SetBandConditions(const BandConditions& conditions) {
  // The station's tone changes voice only between its elements.
  station_.store(0, std::memory_order_relaxed);
  bandOn_.store(!conditions.off() || conditions.apart,
                std::memory_order_relaxed);
  conditions_.store(Pack(conditions), std::memory_order_release);
}

// Hands over one signal at a time. Equal counters mean the slot is free; with handed at 4 and
// taken at 3 the last signal is still waiting, and the new one is refused, not queued. The count
// is loaded and stored in separate steps, so only one thread may call this.
bool Sidetone::StartQrm(const QrmSignal& signal) {
  uint32_t handed = qrmHanded_.load(std::memory_order_relaxed);
  if (qrmTaken_.load(std::memory_order_acquire) != handed) return false;
  qrmSlot_ = signal;
  qrmHanded_.store(handed + 1, std::memory_order_release);
  return true;
}

// Gives -1 before the first buffer, and 0 when no real-time policy is reported or a query fails.
int Sidetone::CallbackPriority() const {
  int tid = callbackThread_.load();
  if (tid == 0) return -1;
  int policy = sched_getscheduler(tid);
  if (policy != SCHED_FIFO && policy != SCHED_RR) return 0;
  sched_param param{};
  if (sched_getparam(tid, &param) != 0) return 0;
  return param.sched_priority;
}

int Sidetone::Callback(const void*, void* out, unsigned long frames,
                       const PaStreamCallbackTimeInfo*, unsigned long flags,
                       void* self) {
  static_cast<Sidetone*>(self)->Fill(static_cast<float*>(out), frames, flags);
  return paContinue;
}

void Sidetone::Fill(float* out, unsigned long frames, unsigned long flags) {
  // Once, a plain system call: which thread the sound system calls us on,
  // so that the tick can be put above it.
  if (callbackThread_.load(std::memory_order_relaxed) == 0) {
    callbackThread_.store(static_cast<int>(gettid()),
                          std::memory_order_relaxed);
  }
  int n = static_cast<int>(frames);
  uint32_t conditions = conditions_.load(std::memory_order_acquire);
  // Conditions go in before Render, so they hold from this buffer's first sample.
  if (conditions != applied_) {
    mixer_->SetConditions(Unpack(conditions));
    applied_ = conditions;
  }
  uint32_t handed = qrmHanded_.load(std::memory_order_acquire);
  if (handed != qrmTaken_.load(std::memory_order_relaxed)) {
    mixer_->StartQrm(qrmSlot_);
    // Only now may StartQrm write the slot again; storing this earlier would let it overwrite the
    // signal while the mixer reads it.
    qrmTaken_.store(handed, std::memory_order_release);
  }
  mixer_->Render(request(), stationRequest(), out, n);
  // Stereo: spread the mono samples in place, from the end backwards.
  if (channels_ == 2) {
    // Going forwards, i = 0 would write out[1] before sample 1 had been read from it. Backwards
    // with n = 3, sample 2 goes to 4 and 5, then sample 1 to 2 and 3.
    for (int i = n - 1; i >= 0; --i) out[2 * i + 1] = out[2 * i] = out[i];
  }
  buffers_.fetch_add(1, std::memory_order_relaxed);
  if (flags & paOutputUnderflow) {
    underflows_.fetch_add(1, std::memory_order_relaxed);
  }
  // Once a stream, a wake that never blocks: the start sleeps until the
  // thread above is known.
  if (firstBuffer_.load(std::memory_order_relaxed) == 0) {
    firstBuffer_.store(1, std::memory_order_release);
    WakeAll(firstBuffer_);
  }
}

bool Sidetone::AwaitFirstBuffer(int64_t deadlineNs) const {
  // Without a stream no buffer would ever come, so there is no wait.
  if (!open()) return false;
  return WaitWhileEqualUntil(firstBuffer_, 0, deadlineNs);
}

bool Sidetone::Open(SoundApi api, std::string* error) {
  if (open()) return true;
  // Cleared before the stream starts, so that a reopened one records its own callback thread and
  // wakes its own waiter.
  callbackThread_.store(0);
  firstBuffer_.store(0);
  QuietStderr quiet;
  // PortAudio keeps the pointer; the string lives as long as the stream.
  PaJack_SetClientName(jackName_.c_str());
  PaError err = Pa_Initialize();
  if (err != paNoError) {
    *error = Pa_GetErrorText(err);
    return false;
  }
  // From here on every failure goes through Close, which ends PortAudio because this is set.
  initialised_ = true;
  PaDeviceIndex device = ChooseDevice(api, error);
  const PaDeviceInfo* info =
      device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr) {
    if (error->empty()) *error = "no sound output device";
    Close();
    return false;
  }
  device_ = info->name;
  const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
  api_ = host != nullptr ? host->name : "";
  double rate = info->defaultSampleRate > 0 ? info->defaultSampleRate : 48000;
  PaStreamParameters params{};
  params.device = device;
  params.sampleFormat = paFloat32;
  // Takes the device's own low latency up to 8 ms: 0.005 stays, 0.020 becomes 0.008, and zero or a
  // negative value ends as 0.008 too.
  params.suggestedLatency =
      std::min(kWantedLatency, std::max(info->defaultLowOutputLatency, 0.0));
  if (params.suggestedLatency <= 0) params.suggestedLatency = kWantedLatency;
  mixer_ = std::make_unique<BandMixer>(static_cast<int>(rate));
  // Zero stands for all levels at 0, so the first Fill passes any others set earlier to the new
  // mixer.
  applied_ = 0;
  PaStream* stream = nullptr;
  // This is the error reported if the device has no output channels and the loop ends before
  // trying to open.
  err = paInvalidChannelCount;
  // Mono is tried first; stereo follows only if the channel count was refused, and any other error
  // ends the search.
  for (int channels : {1, 2}) {
    if (channels > info->maxOutputChannels) break;
    params.channelCount = channels;
    channels_ = channels;
    err = Pa_OpenStream(&stream, nullptr, &params, rate,
                        paFramesPerBufferUnspecified, paDitherOff,
                        &Sidetone::Callback, this);
    if (err != paInvalidChannelCount) break;
  }
  if (err == paNoError) err = Pa_StartStream(stream);
  if (err != paNoError) {
    *error = Pa_GetErrorText(err);
    // stream_ is not set yet, so Close would not close this stream.
    if (stream != nullptr) Pa_CloseStream(stream);
    Close();
    return false;
  }
  stream_ = stream;
  const PaStreamInfo* granted = Pa_GetStreamInfo(stream);
  latency_ = granted != nullptr ? granted->outputLatency : 0;
  rate_ = granted != nullptr ? granted->sampleRate : rate;
  return true;
}

// May be called repeatedly or after a failed Open, as each part is skipped once undone. The stream
// stops first, so that no callback is running when PortAudio ends.
void Sidetone::Close() {
  if (stream_ != nullptr) {
    PaStream* stream = static_cast<PaStream*>(stream_);
    stream_ = nullptr;
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
  }
  if (initialised_) {
    // When a failing Open calls this, two guards nest: this one restores /dev/null, and Open's
    // then restores the real standard error.
    QuietStderr quiet;
    Pa_Terminate();
    initialised_ = false;
  }
}

}  // namespace paxmere
