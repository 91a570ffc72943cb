#include "platform/linux/sidetone.h"

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>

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
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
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

}  // namespace

Sidetone::~Sidetone() { Close(); }

int Sidetone::Callback(const void*, void* out, unsigned long frames,
                       const PaStreamCallbackTimeInfo*, unsigned long flags,
                       void* self) {
  static_cast<Sidetone*>(self)->Fill(static_cast<float*>(out), frames, flags);
  return paContinue;
}

void Sidetone::Fill(float* out, unsigned long frames, unsigned long flags) {
  int n = static_cast<int>(frames);
  generator_->Render(request(), out, n);
  // Stereo: spread the mono samples in place, from the end backwards.
  if (channels_ == 2) {
    for (int i = n - 1; i >= 0; --i) out[2 * i + 1] = out[2 * i] = out[i];
  }
  buffers_.fetch_add(1, std::memory_order_relaxed);
  if (flags & paOutputUnderflow) {
    underflows_.fetch_add(1, std::memory_order_relaxed);
  }
}

bool Sidetone::Open(std::string* error) {
  if (open()) return true;
  QuietStderr quiet;
  PaError err = Pa_Initialize();
  if (err != paNoError) {
    *error = Pa_GetErrorText(err);
    return false;
  }
  initialised_ = true;
  PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info =
      device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr) {
    *error = "no sound output device";
    Close();
    return false;
  }
  device_ = info->name;
  double rate = info->defaultSampleRate > 0 ? info->defaultSampleRate : 48000;
  PaStreamParameters params{};
  params.device = device;
  params.sampleFormat = paFloat32;
  params.suggestedLatency =
      std::min(kWantedLatency, std::max(info->defaultLowOutputLatency, 0.0));
  if (params.suggestedLatency <= 0) params.suggestedLatency = kWantedLatency;
  generator_ = std::make_unique<ToneGenerator>(static_cast<int>(rate));
  PaStream* stream = nullptr;
  err = paInvalidChannelCount;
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

void Sidetone::Close() {
  if (stream_ != nullptr) {
    PaStream* stream = static_cast<PaStream*>(stream_);
    stream_ = nullptr;
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
  }
  if (initialised_) {
    QuietStderr quiet;
    Pa_Terminate();
    initialised_ = false;
  }
}

}  // namespace paxmere
