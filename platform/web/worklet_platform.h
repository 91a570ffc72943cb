// The tick step on the browser's audio thread: the platform of the small
// second WebAssembly module (app/paxmere_tick_main.cc) that the page's
// AudioWorklet runs in its process(), built without Asyncify from the
// same keyer/ and sound/ sources. It ticks every 3414 µs of audio
// samples (AudioClock), runs the installed handler (the keyer in every
// mode, its decoder, the tick counter, the keying line) with the
// typed-letter operator before it, and renders the sidetone through its
// own ToneGenerator, each tone change at its tick's sample exactly.
//
// The page posts it, stamped with the sample the page stood at, the input
// events (web_keyboard.h, web_paddle.h), each taken at the first tick at
// or after its stamp that has not run yet; and the foreground's requests
// (Platform::RequestTick), each with the tick it is to take effect at, or
// the next one if that has passed. It reports back, tick by tick, what it
// took and when, and the tones and keying lines the ticks gave: the page
// runs the same ticks with the same inputs in the same order (its own copy
// of the tick step, which the foreground reads), so the two never part,
// and it checks that they do not.
//
// Before it ticks live, the page hands it the history of the ticks it ran
// itself on its own clock (what they took, when), which it runs silently
// to the same state. Plain C++ but for what the module exports; tested
// natively.

#ifndef PAXMERE_PLATFORM_WEB_WORKLET_PLATFORM_H_
#define PAXMERE_PLATFORM_WEB_WORKLET_PLATFORM_H_

#include <cstdint>
#include <vector>

#include "platform/letter_keyer.h"
#include "platform/paddle_lines.h"
#include "platform/platform.h"
#include "platform/timer_vector.h"
#include "platform/web/audio_clock.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_paddle.h"
#include "sound/tone_generator.h"

namespace paxmere {

// What both sides of the browser's tick exchange: the platform's own
// requests (the keyer's are below 100, keyer_port.h), the records of the
// page's history, and those of the worklet's reports.
namespace tick_wire {
// A request of the platform's own: values port and control.
inline constexpr uint8_t kModemControl = 100;
// The typed letters not yet begun are dropped.
inline constexpr uint8_t kDropTypedAhead = 101;

// A record of the history: kind, tick, then an input's event or a
// request's code and four values.
inline constexpr int kHistoryInts = 7;
inline constexpr int32_t kHistoryInput = 1;
inline constexpr int32_t kHistoryRequest = 2;

// A record of a report: kind, tick, value.
inline constexpr int kReportInts = 3;
enum Report : int32_t {
  kOrigin = 1,   // value: the sample of this tick, the first run live
  kRequest = 2,  // value: the request's number, taken before the tick
  kInput = 3,    // value: the input event, taken in the tick
  kTick = 4,     // value: the tick's sample, the tick has run
  kTone = 5,     // value: the sidetone's hz (0 off) from this tick on
  kControl = 6,  // value: the modem control lines as the tick left them
};
}  // namespace tick_wire

class WorkletPlatform : public Platform {
 public:
  // At most this many ticks run in one block, when the audio thread has
  // fallen behind; the rest are dropped, as on the page.
  static constexpr uint64_t kMostTicksBehind = 293;
  static constexpr int kMostFrames = 4096;

  // keyerRequests takes the requests whose codes are not the platform's.
  WorkletPlatform(int sampleRate, PaddleLines lines,
                  TickRequestHandler keyerRequests);

  void SetLetterKeyer(LetterKeyer* typed) {
    typed_ = typed;
    keyboard_.SetLetterKeyer(typed);
  }

  // Runs the page's history (kHistoryInts a record) silently, then the
  // ticks up to next - 1; live ticks are numbered from next on.
  void Replay(const int32_t* records, int count, uint64_t next);
  // An input event stamped with a sample.
  void Input(int32_t event, int64_t stamp);
  // A request numbered seq, to take effect at tick `at`.
  void Request(int32_t seq, uint64_t at, const TickRequest& request);
  // Renders the n samples from `frame` on of the sidetone, running the
  // ticks that fall among them (the first block starts the clock there);
  // nothing ticks once stopped. They are in samples().
  void Render(int64_t frame, int n);
  const float* samples() const { return block_; }
  // The page has taken the ticks over: no more are run.
  void Stop() { stopped_ = true; }

  // What happened since the last ClearReport, kReportInts a record.
  const std::vector<int32_t>& report() const { return report_; }
  void ClearReport() { report_.clear(); }
  uint64_t ticks() const { return ticks_; }

  // --- Platform: what the tick step uses. ---
  uint8_t ReadModemStatus(uint16_t portBase) override;
  uint8_t ReadModemControl(uint16_t portBase) override;
  void WriteModemControl(uint16_t portBase, uint8_t value) override;
  void ToneOn(uint16_t hz) override;
  void ToneOff() override { ToneOn(0); }
  void WaitUntil(const std::function<bool()>&) override {}
  uint64_t TicksPassed() override { return ticks_; }
  LocalTime LocalTimeNow() override { return {}; }
  void DelayMs(int) override {}
  void SetTimerDivisor(uint16_t) override {}
  TickHandler GetTimerHandler() override { return vector_.Get(); }
  void SetTimerHandler(TickHandler handler) override { vector_.Set(handler); }
  // The tick runs only inside Render: nothing else runs meanwhile.
  void DisableInterrupts() override ACQUIRE(tickExcluded);
  void EnableInterrupts() override RELEASE(tickExcluded);
  void AcknowledgeInterrupt() override {}
  void ChainToPrevious(TickHandler previous) override REQUIRES(tickExcluded) {
    if (previous != nullptr) previous();
  }
  // The requests are the page's: one asked here is taken at once.
  bool BreakFlag() override { return false; }
  void ClearBreakFlag() override {}
  bool KeyPressed() override { return false; }
  void DropTypedAhead() override;
  int StartMode() override { return 3; }
  void SetTextMode(int) override {}
  uint8_t* VideoMemory() override { return video_; }
  void SetCursorPosition(int, int) override {}
  void SetCursorShape(uint16_t) override {}
  void WriteConsoleLine(const std::string&) override {}
  void WriteErrorLine(const std::string&) override {}
  // Files, the program's services and random numbers are the page's.
  FileStore& Files() override;
  ProgramServices& Program() override;
  [[noreturn]] void EndProgram(int code) override;
  RandomNumbers& Random() override;

 private:
  struct PendingInput {
    int32_t event;
    int64_t stamp;
  };
  struct PendingRequest {
    int32_t seq;
    uint64_t at;
    TickRequest request;
  };
  static constexpr uint32_t kInputs = 256;
  static constexpr uint32_t kRequests = 64;

  void Report(int32_t kind, int32_t value);
  // Applies a request on the tick's side.
  void Take(const TickRequest& request) REQUIRES(tickExcluded);
  void HandleInput(int32_t event);
  // The tick step proper: the typed-letter operator, the handler.
  void Step() REQUIRES(tickExcluded);
  // One live tick at the sample `frame`.
  void LiveTick(int64_t frame) REQUIRES(tickExcluded);

  TickRequestHandler keyerRequests_;
  TimerVector vector_;
  LetterKeyer* typed_ = nullptr;
  WebKeyboard keyboard_;
  WebPaddle paddle_;
  uint8_t typedStatus_ = 0;
  uint8_t control_[2] = {0, 0};
  uint64_t ticks_ = 0;
  bool live_ = false;  // reports what it does
  bool stopped_ = false;
  bool clockStarted_ = false;
  AudioClock clock_;
  ToneGenerator tone_;
  uint16_t hz_ = 0;
  PendingInput inputs_[kInputs] = {};
  uint32_t inputHead_ = 0, inputTail_ = 0;
  PendingRequest requests_[kRequests] = {};
  uint32_t requestHead_ = 0, requestTail_ = 0;
  std::vector<int32_t> report_;
  float block_[kMostFrames] = {};
  uint8_t video_[kVideoBytes] = {};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WORKLET_PLATFORM_H_
