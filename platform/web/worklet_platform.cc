/*
 * Runs the tick step in time with blocks of audio samples and renders the sidetone around each
 * tick. Replay brings the state up to a given tick without reporting; Input and Request then queue
 * what arrives, and Render drains both queues through LiveTick. Live and replayed ticks share
 * HandleInput, Take and Step, so equal inputs in equal order lead to equal state. The handler that
 * Step runs calls back into the modem lines and ToneOn, and Render picks up the resulting hz_ for
 * the samples after the tick.
 */
#include "platform/web/worklet_platform.h"

#include <algorithm>
#include <cstdlib>

#include "platform/modem_lines.h"
#include "platform/serial_ports.h"
#include "sound/band_mixer.h"

namespace paxmere {

using namespace tick_wire;

WorkletPlatform::WorkletPlatform(int sampleRate, PaddleLines lines,
                                 TickRequestHandler keyerRequests)
    : keyerRequests_(keyerRequests),
      paddle_(lines),
      tone_(sampleRate, 0.005, BandMixer::kToneAmplitude) {
  // Only a provisional start: clockStarted_ stays false so that the first Render starts the clock
  // again at its own frame.
  clock_.Start(sampleRate, 0, 0);
  clockStarted_ = false;
  // A block's records and more: never allocated in the audio thread.
  report_.reserve(1 << 14);
}

void WorkletPlatform::Report(int32_t kind, int32_t value) {
  // A record that does not fit is dropped whole, since growing the vector would allocate. The
  // 16384 ints reserved hold 5461 records between two calls of ClearReport.
  if (!live_ || report_.size() + kReportInts > report_.capacity()) return;
  report_.push_back(kind);
  report_.push_back(static_cast<int32_t>(ticks_ + 1));
  report_.push_back(value);
}

// --- What the tick step uses. ---

uint8_t WorkletPlatform::ReadModemStatus(uint16_t portBase) {
  // A closed contact reads as a cleared bit, so paddle, keyboard and typed letters combine by
  // masking: whichever of them closes a line, it reads closed.
  uint8_t status = paddle_.Status((ReadModemControl(portBase) & kLineRts) != 0);
  status &= ~ClosedKeyerLines(keyboard_.DotHeld(), keyboard_.DashHeld());
  if (typed_ != nullptr) status &= ~typedStatus_;
  return status;
}

uint8_t WorkletPlatform::ReadModemControl(uint16_t portBase) {
  return control_[PortIndex(portBase)];
}

void WorkletPlatform::WriteModemControl(uint16_t portBase, uint8_t value) {
  uint8_t& control = control_[PortIndex(portBase)];
  if (control == value) return;
  control = value;
  // ticks_ + 1 is the tick under way; the page keeps the latest for a
  // serial port, as it does its own.
  Report(kControl, value);
}

void WorkletPlatform::ToneOn(uint16_t hz) {
  if (hz == hz_) return;
  hz_ = hz;
  Report(kTone, hz);
}

void WorkletPlatform::DropTypedAhead() {
  if (typed_ != nullptr) typed_->DropTypedAhead();
}

void WorkletPlatform::DisableInterrupts() NO_THREAD_SAFETY_ANALYSIS {}
void WorkletPlatform::EnableInterrupts() NO_THREAD_SAFETY_ANALYSIS {}

FileStore& WorkletPlatform::Files() { std::abort(); }
ProgramServices& WorkletPlatform::Program() { std::abort(); }
void WorkletPlatform::EndProgram(int) { std::abort(); }
RandomNumbers& WorkletPlatform::Random() { std::abort(); }

// --- The ticks. ---

void WorkletPlatform::Take(const TickRequest& request) {
  switch (request.code) {
    case kModemControl:
      WriteModemControl(static_cast<uint16_t>(request.values[0]),
                        static_cast<uint8_t>(request.values[1]));
      break;
    case kDropTypedAhead:
      DropTypedAhead();
      break;
    default:
      keyerRequests_(request);
      break;
  }
}

void WorkletPlatform::HandleInput(int32_t event) {
  // The keyboard sees only the events the paddle does not claim.
  if (!paddle_.Handle(event)) keyboard_.Handle(event);
}

void WorkletPlatform::Step() {
  // The operator moves before the handler, so the handler reads this tick's typed contacts. ticks_
  // goes up last: during the handler the tick under way is ticks_ + 1.
  if (typed_ != nullptr) {
    PaddleContacts contacts = typed_->Tick();
    typedStatus_ = ClosedKeyerLines(contacts.dot, contacts.dash);
  }
  vector_.RunHandler();
  ++ticks_;
}

// Must come before the first Render, which alone sets live_. A record for tick 480 is applied once
// 479 ticks have run, so tick 480 is the first to see it; next = 501 then leaves ticks_ at 500.
void WorkletPlatform::Replay(const int32_t* records, int count,
                             uint64_t next) NO_THREAD_SAFETY_ANALYSIS {
  live_ = false;
  for (int i = 0; i + kHistoryInts <= count; i += kHistoryInts) {
    const int32_t* r = records + i;
    // By way of uint32_t, so that a tick number above 2^31 - 1 is not sign-extended.
    auto tick = static_cast<uint64_t>(static_cast<uint32_t>(r[1]));
    while (ticks_ + 1 < tick) Step();
    if (r[0] == kHistoryInput) {
      HandleInput(r[2]);
    } else if (r[0] == kHistoryRequest) {
      TickRequest request;
      request.code = static_cast<uint8_t>(r[2]);
      std::copy(r + 3, r + 7, request.values);
      Take(request);
    }
  }
  while (ticks_ + 1 < next) Step();
}

void WorkletPlatform::Input(int32_t event, int64_t stamp) {
  // Head and tail count on and wrap freely; their difference stays right because kInputs is a
  // power of two.
  if (inputHead_ - inputTail_ == kInputs) return;  // far too many at once
  inputs_[inputHead_ % kInputs] = {event, stamp};
  ++inputHead_;
}

void WorkletPlatform::Request(int32_t seq, uint64_t at,
                              const TickRequest& request)
    NO_THREAD_SAFETY_ANALYSIS {
  if (requestHead_ - requestTail_ == kRequests) {
    // Never so many between two blocks; the oldest is taken at once
    // rather than lost.
    Take(requests_[requestTail_ % kRequests].request);
    ++requestTail_;
  }
  requests_[requestHead_ % kRequests] = {seq, at, request};
  ++requestHead_;
}

void WorkletPlatform::LiveTick(int64_t frame) {
  uint64_t tick = ticks_ + 1;
  // The foreground's requests first, in the order asked, each at its tick
  // or the first after it that has not run.
  while (requestHead_ != requestTail_ &&
         requests_[requestTail_ % kRequests].at <= tick) {
    const PendingRequest& pending = requests_[requestTail_ % kRequests];
    Report(kRequest, pending.seq);
    Take(pending.request);
    ++requestTail_;
  }
  // The inputs stamped at or before this tick's sample.
  while (inputHead_ != inputTail_ &&
         inputs_[inputTail_ % kInputs].stamp <= frame) {
    int32_t event = inputs_[inputTail_ % kInputs].event;
    Report(kInput, event);
    HandleInput(event);
    ++inputTail_;
  }
  // Reported ahead of Step, so the tones and lines the handler sets follow their tick's record.
  Report(kTick, static_cast<int32_t>(frame));
  Step();
}

void WorkletPlatform::Render(int64_t frame, int n) NO_THREAD_SAFETY_ANALYSIS {
  n = std::clamp(n, 0, kMostFrames);
  if (!clockStarted_ && !stopped_) {
    clock_.Start(tone_.sampleRate(), frame, 0);
    clockStarted_ = true;
    live_ = true;
    report_.push_back(kOrigin);
    report_.push_back(static_cast<int32_t>(ticks_ + 1));
    report_.push_back(static_cast<int32_t>(frame));
  }
  int done = 0;
  if (!stopped_) {
    clock_.DropBehind(frame, kMostTicksBehind);
    while (clock_.NextTickFrame() < frame + n) {
      // A tick already overdue takes effect at the block's first sample. For a block from 1128
      // with a tick at 1163, 35 samples keep the old pitch and the rest take the new one.
      int64_t at = std::max(clock_.NextTickFrame(), frame);
      int upto = static_cast<int>(at - frame);
      if (upto > done) {
        tone_.Render(hz_, block_ + done, upto - done);
        done = upto;
      }
      // Gets the tick's own sample, not the clamped one, so an overdue tick takes no input stamped
      // after it.
      LiveTick(clock_.NextTickFrame());
      clock_.TickRan();
    }
  }
  tone_.Render(hz_, block_ + done, n - done);
}

}  // namespace paxmere
