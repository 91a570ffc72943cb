#include "platform/web/web_platform.h"

#include "platform/web/worklet_platform.h"

#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "base/tick.h"
#include "files/file_names.h"
#include "platform/modem_lines.h"
#include "platform/serial_ports.h"
#include "platform/system_local_time.h"

namespace paxmere {

namespace {

constexpr double kTickMs = kTickMicroseconds / 1000.0;

// The platform the page's calls reach.
WebPlatform* current = nullptr;

// A fresh seed for the random numbers: the page's clock in microseconds,
// mixed with the time of day.
uint32_t TimeOfDaySeed() {
  return static_cast<uint32_t>(emscripten_get_now() * 1000) ^
         static_cast<uint32_t>(EM_ASM_INT({ return Date.now() | 0; }));
}

// The name the page asks about (paxmere_name_fault).
std::string pageName;

// The next event the page has queued (see WebKeyboard), or -1.
int32_t TakePageEvent() {
  return EM_ASM_INT({ return Module.paxmereTakeEvent(); });
}

// The most history handed over: some hours of a user's keying.
constexpr size_t kMostHistory = size_t{1} << 22;

using namespace tick_wire;

}  // namespace

// Sleeps until the worklet reports or ms pass, whichever first.
EM_ASYNC_JS(void, paxmere_await_report, (double ms), {
  await Module.paxmereAwaitReport(ms);
});

namespace {

}  // namespace

WebPlatform::WebPlatform(WebConfig config)
    : config_(std::move(config)),
      paddle_(config_.lines),
      program_(config_.args),
      random_(&TimeOfDaySeed) {
  BlankVideo(video_);
  nextTickMs_ = emscripten_get_now() + kTickMs;
  current = this;
}

void WebPlatform::SetLetterKeyer(LetterKeyer* typed) {
  typed_ = typed;
  keyboard_.SetLetterKeyer(typed);
}

// --- Serial port: a serial port the user picked in the page, or the
// imaginary one of the keyboard and MIDI paddles, supplied from RTS like a
// real paddle. ---

uint8_t WebPlatform::ReadModemStatus(uint16_t portBase) {
  uint8_t status = paddle_.Status((ReadModemControl(portBase) & kLineRts) != 0);
  status &= ~ClosedKeyerLines(keyboard_.DotHeld(), keyboard_.DashHeld());
  if (typed_ != nullptr) {
    // What the typed-letter operator holds this tick.
    status &= ~typedStatus_;
  }
  return status;
}

uint8_t WebPlatform::ReadModemControl(uint16_t portBase) {
  return control_[PortIndex(portBase)];
}

void WebPlatform::WriteModemControl(uint16_t portBase, uint8_t value) {
  if (!inTick_) {
    // The foreground's: the tick step reads the lines, so they change on
    // its side, at the tick the request is taken.
    TickRequest request;
    request.code = kModemControl;
    request.values[0] = portBase;
    request.values[1] = value;
    RequestTick(&TakeOwnRequest, request);
    return;
  }
  control_[PortIndex(portBase)] = value;
  lastControl_ = value;
}

void WebPlatform::TakeOwnRequest(const TickRequest& request) {
  WebPlatform* self = current;
  bool wasInTick = self->inTick_;
  self->inTick_ = true;
  switch (request.code) {
    case kModemControl:
      self->WriteModemControl(static_cast<uint16_t>(request.values[0]),
                              static_cast<uint8_t>(request.values[1]));
      break;
    case kDropTypedAhead:
      if (self->typed_ != nullptr) self->typed_->DropTypedAhead();
      break;
    default:
      break;
  }
  self->inTick_ = wasInTick;
}

void WebPlatform::Log(int32_t kind, int32_t code, const int32_t* values) {
  if (historyLost_ || workletDone_) return;
  if (history_.size() + kHistoryInts > kMostHistory) {
    historyLost_ = true;
    history_ = {};
    return;
  }
  history_.push_back(kind);
  history_.push_back(static_cast<int32_t>(ticks_ + 1));
  history_.push_back(code);
  for (int i = 0; i < 4; ++i) history_.push_back(values ? values[i] : 0);
}

void WebPlatform::RequestTick(TickRequestHandler apply,
                              const TickRequest& request) {
  if (!reported_) {
    // The ticks run here: at once, as on every platform, and noted for
    // the worklet's history.
    Log(kHistoryRequest, request.code, request.values);
    DisableInterrupts();
    bool wasInTick = inTick_;
    inTick_ = true;
    apply(request);
    inTick_ = wasInTick;
    EnableInterrupts();
    return;
  }
  // Taken at a tick the worklet has not reached yet: the one after the
  // samples it may have rendered by now, or the first after it that it
  // has not run when the request comes.
  int64_t ahead = std::max<int64_t>(
      0, audioFrame_ + soundLatency_ - clock_.NextTickFrame());
  uint64_t at = ticks_ + 2 +
                static_cast<uint64_t>(ahead * 1000000 /
                                      (int64_t{kTickMicroseconds} * soundRate_));
  int32_t seq = nextSeq_++;
  posted_.push_back({seq, apply, request});
  const int32_t* v = request.values;
  EM_ASM({ Module.paxmereRequest([ $0, $1, $2, $3, $4, $5, $6 ]); }, seq,
         static_cast<double>(at), request.code, v[0], v[1], v[2], v[3]);
}

void WebPlatform::SendControl() {
  if (lastControl_ == sentControl_) return;
  sentControl_ = lastControl_;
  // The page keeps it for a serial port picked later, and writes DTR and
  // RTS to one that is open.
  EM_ASM({ Module.paxmereSetLines($0); }, lastControl_);
}

// --- Sound. ---

int64_t WebPlatform::ChangeFrame() const {
  return clock_.running() ? clock_.ChangeFrame() : 0;
}

void WebPlatform::ChangeTone(uint16_t hz, bool station) {
  sound_.Change(ChangeFrame(), hz, station);
}

void WebPlatform::SpeakerTone(uint16_t hz) {
  if (inTick_) {
    bool changed = hz != sidetoneHz_;
    sidetoneHz_ = hz;
    if (reported_) {
      // The worklet sounds it and reports each change, which is checked
      // against the ticks here.
      if (changed && tickToneCount_ < static_cast<int>(std::size(tickTones_))) {
        tickTones_[tickToneCount_++] = hz;
      }
      return;
    }
  }
  ChangeTone(hz);
}

// The band changes at the latest tick's sample too, as the tones do.
void WebPlatform::SetBandConditions(const BandConditions& conditions) {
  if (bandOn_) ChangeTone(0, true);
  bandOn_ = !conditions.off() || conditions.apart;
  sound_.SetBand(ChangeFrame(), conditions);
}

void WebPlatform::StartQrm(const QrmSignal& signal) {
  sound_.StartQrm(ChangeFrame(), signal);
}

void WebPlatform::StartSound(int sampleRate, double burstMs) {
  if (sampleRate <= 0) return;
  soundRate_ = sampleRate;
  soundLatency_ = static_cast<int64_t>(
      std::ceil((std::max(burstMs, 0.0) + kSoundMarginMs) * sampleRate / 1000));
}

void WebPlatform::FollowAudio() {
  if (soundRate_ == 0) return;
  double frame = EM_ASM_DOUBLE({ return Module.paxmereAudioFrame(); });
  if (reported_) {
    if (frame >= 0) audioFrame_ = static_cast<int64_t>(frame);
    // The worklet has not reported for long: its ticks run here again.
    if (EM_ASM_INT({ return Module.paxmereWorkletStalled(); }) != 0) {
      FallBack("the audio thread stalled");
    }
    return;
  }
  if (frame < 0) {
    // The audio stopped (the context was suspended): the page's clock
    // keeps the ticks going meanwhile.
    if (clock_.running()) {
      clock_.Stop();
      nextTickMs_ = emscripten_get_now() + kTickMs;
    }
    return;
  }
  audioFrame_ = static_cast<int64_t>(frame);
  if (!clock_.running()) {
    clock_.Start(soundRate_, audioFrame_, soundLatency_);
    sound_.Start(soundRate_, std::max(sound_.nextFrame(), clock_.KnownFrame()));
  }
  // Once the worklet's tick step is up, the ticks are its.
  if (!workletDone_ &&
      EM_ASM_INT({ return Module.paxmereWorkletReady(); }) != 0) {
    if (historyLost_) {
      FallBack("too long a history to hand over");
    } else {
      HandOver();
    }
  }
}

void WebPlatform::PlayKnownSound() {
  // Samples more than half a second late would only be thrown away.
  if (sound_.nextFrame() < audioFrame_ - soundRate_ / 2) {
    sound_.SkipTo(audioFrame_);
  }
  for (;;) {
    int64_t at = sound_.nextFrame();
    int n = sound_.RenderBefore(clock_.KnownFrame());
    if (n == 0) return;
    EM_ASM({ Module.paxmerePlay($0, $1, $2); }, sound_.samples(), n,
           static_cast<double>(at));
  }
}

// --- Time. ---

void WebPlatform::HandleInput(int32_t event) {
  if (!paddle_.Handle(event)) keyboard_.Handle(event);
}

void WebPlatform::Step() {
  AssertTickExcluded();
  inTick_ = true;
  if (typed_ != nullptr) {
    PaddleContacts contacts = typed_->Tick();
    typedStatus_ = ClosedKeyerLines(contacts.dot, contacts.dash);
  }
  vector_.RunHandler();
  ++ticks_;
  PlayStationSchedule(ticks_);
  inTick_ = false;
}

void WebPlatform::Tick() {
  for (int32_t event = TakePageEvent(); event >= 0; event = TakePageEvent()) {
    Log(kHistoryInput, event);
    HandleInput(event);
  }
  Step();
}

// --- The worklet's ticks. ---

void WebPlatform::HandOver() {
  reported_ = true;
  reports_.clear();
  reportAt_ = 0;
  // The worklet sounds the sidetone from its first tick on.
  if (sidetoneHz_ != 0) ChangeTone(0);
  EM_ASM({ Module.paxmereHandOver($0, $1, $2, $3, $4); }, history_.data(),
         static_cast<int>(history_.size()), static_cast<double>(ticks_ + 1),
         config_.lines.dot, config_.lines.dash);
  history_ = {};
}

void WebPlatform::FallBack(const char* why) {
  // The ticks the worklet ran are run here first.
  if (reported_) RunReportedTicks(nullptr);
  reported_ = false;
  workletDone_ = true;
  // What the worklet never took is taken now, in order.
  for (const Posted& p : posted_) {
    DisableInterrupts();
    inTick_ = true;
    p.apply(p.request);
    inTick_ = false;
    EnableInterrupts();
  }
  posted_.clear();
  reports_.clear();
  reportAt_ = 0;
  clock_.Stop();
  nextTickMs_ = emscripten_get_now() + kTickMs;
  EM_ASM({ Module.paxmereKeyerHere(UTF8ToString($0)); }, why);
  // The sidetone as the ticks here left it.
  ChangeTone(sidetoneHz_);
}

void WebPlatform::Parted(uint64_t tick) {
  if (parted_) return;
  parted_ = true;
  EM_ASM({ Module.paxmereParted($0); }, static_cast<double>(tick));
}

bool WebPlatform::RunReportedTicks(const std::function<bool()>* ready) {
  constexpr int kChunk = 3 * 1024;
  for (;;) {
    size_t had = reports_.size();
    reports_.resize(had + kChunk);
    int n = EM_ASM_INT({ return Module.paxmereTakeReports($0, $1); },
                       reports_.data() + had, kChunk);
    reports_.resize(had + static_cast<size_t>(std::max(n, 0)));
    if (n <= 0) break;
  }
  bool done = false;
  while (!excluded_ && reportAt_ + kReportInts <= reports_.size()) {
    const int32_t* r = reports_.data() + reportAt_;
    int32_t kind = r[0], value = r[2];
    auto tick = static_cast<uint64_t>(static_cast<uint32_t>(r[1]));
    bool trailing = kind == kTone || kind == kControl;
    if (done && !trailing) break;
    if (!trailing && reportedTones_ != tickToneCount_) Parted(ticks_);
    reportAt_ += kReportInts;
    switch (kind) {
      case kOrigin:
        // The ticks fall on the worklet's samples from here on.
        clock_.Start(soundRate_, value, soundLatency_);
        if (!sound_.started()) {
          sound_.Start(soundRate_, std::max<int64_t>(value, 0));
        }
        break;
      case kRequest: {
        if (posted_.empty() || posted_.front().seq != value) break;
        Posted p = posted_.front();
        posted_.erase(posted_.begin());
        DisableInterrupts();
        inTick_ = true;
        p.apply(p.request);
        inTick_ = false;
        EnableInterrupts();
        break;
      }
      case kInput:
        HandleInput(value);
        break;
      case kTick:
        if (tick != ticks_ + 1 && !parted_) {
          // Ticks the worklet dropped (it fell far behind) are run by
          // neither side; the count follows it.
          ticks_ = tick - 1;
        }
        tickToneCount_ = 0;
        reportedTones_ = 0;
        clock_.TickRan();
        Step();
        done = ready != nullptr && (*ready)();
        break;
      case kTone:
        if (reportedTones_ >= tickToneCount_ ||
            tickTones_[reportedTones_] != value) {
          Parted(tick);
        }
        ++reportedTones_;
        break;
      case kControl:
        // The page has sent it on to a serial port already; the lines
        // the ticks here left must be the same.
        if (value != lastControl_) Parted(tick);
        break;
      default:
        break;
    }
  }
  if (reportAt_ == reports_.size()) {
    reports_.clear();
    reportAt_ = 0;
  } else if (reportAt_ > (1 << 16)) {
    reports_.erase(reports_.begin(), reports_.begin() + reportAt_);
    reportAt_ = 0;
  }
  return done;
}

bool WebPlatform::RunDueTicks(const std::function<bool()>* ready) {
  FollowAudio();
  if (reported_) return RunReportedTicks(ready);
  bool done = false;
  if (clock_.running()) {
    droppedTicks_ += clock_.DropBehind(audioFrame_, kMostTicksBehind);
    while (!excluded_ && !done && clock_.NextTickFrame() <= audioFrame_) {
      clock_.TickRan();
      Tick();
      done = ready != nullptr && (*ready)();
    }
  } else {
    double now = emscripten_get_now();
    double behind = (now - nextTickMs_) / kTickMs;
    if (behind > kMostTicksBehind) {
      auto dropped = static_cast<uint64_t>(behind) - kMostTicksBehind;
      droppedTicks_ += dropped;
      nextTickMs_ += dropped * kTickMs;
    }
    while (!excluded_ && !done && nextTickMs_ <= now) {
      nextTickMs_ += kTickMs;
      Tick();
      done = ready != nullptr && (*ready)();
    }
  }
  SendControl();
  return done;
}

void WebPlatform::SleepToNextTick(double latestMs) {
  double wait;
  if (reported_) {
    PlayKnownSound();
    // Woken by the worklet's next report; a stall is seen within 50 ms.
    wait = std::min(50.0, latestMs - emscripten_get_now());
    paxmere_await_report(std::max(wait, 0.0));
    return;
  }
  if (clock_.running()) {
    PlayKnownSound();
    wait = std::min(clock_.MsBetween(audioFrame_, clock_.NextTickFrame()),
                    latestMs - emscripten_get_now());
  } else {
    wait = std::min(nextTickMs_, latestMs) - emscripten_get_now();
  }
  // Browsers keep a timer no shorter than a few ms; the ticks it skips
  // are run on waking, by the clock.
  emscripten_sleep(wait > 1 ? static_cast<unsigned>(std::floor(wait)) : 0);
}

void WebPlatform::WaitUntil(const std::function<bool()>& ready) {
  if (ready()) return;
  for (;;) {
    if (RunDueTicks(&ready)) return;
    Present();
    SleepToNextTick(INFINITY);
  }
}

LocalTime WebPlatform::LocalTimeNow() { return SystemLocalTime(); }

void WebPlatform::DropTypedAhead() {
  // The operator keys on the tick's side.
  TickRequest request;
  request.code = kDropTypedAhead;
  RequestTick(&TakeOwnRequest, request);
}

void WebPlatform::DelayMs(int ms) {
  if (ms <= 0) return;
  double deadline = emscripten_get_now() + ms;
  for (;;) {
    RunDueTicks(nullptr);
    Present();
    if (emscripten_get_now() >= deadline) return;
    SleepToNextTick(deadline);
  }
}

// The exclusion itself, kept by a flag the analysis cannot follow. Ticks
// run only while the foreground waits, so this only holds them back
// should it ever wait while it excludes them.
void WebPlatform::DisableInterrupts() NO_THREAD_SAFETY_ANALYSIS {
  excluded_ = true;
}

void WebPlatform::EnableInterrupts() NO_THREAD_SAFETY_ANALYSIS {
  excluded_ = false;
}

void WebPlatform::ChainToPrevious(TickHandler previous) {
  if (previous != nullptr) previous();
}

// --- Screen. ---

void WebPlatform::SetTextMode(int) { BlankVideo(video_); }

void WebPlatform::SetCursorPosition(int col, int row) {
  cursorCol_ = col;
  cursorRow_ = row;
}

void WebPlatform::Present() {
  bool cells = !everShown_ || std::memcmp(video_, shown_, kVideoBytes) != 0;
  bool cursor = cursorCol_ != shownCol_ || cursorRow_ != shownRow_ ||
                cursorShape_ != shownShape_;
  if (!cells && !cursor) return;
  // The page compares cell by cell with what it shows and redraws only the
  // cells that changed.
  EM_ASM({ Module.paxmereShow($0, $1, $2, $3); }, video_, cursorCol_,
         cursorRow_, cursorShape_);
  std::memcpy(shown_, video_, kVideoBytes);
  everShown_ = true;
  shownCol_ = cursorCol_;
  shownRow_ = cursorRow_;
  shownShape_ = cursorShape_;
}

void WebPlatform::WriteConsoleLine(const std::string& text) {
  std::string line = Cp437ToUtf8(text);
  EM_ASM({ Module.paxmereConsoleLine(UTF8ToString($0)); }, line.c_str());
}

void WebPlatform::WriteErrorLine(const std::string& text) {
  // Shown once the program has ended, as on a terminal given back.
  heldErrors_.push_back(text);
}

// --- Files. ---

bool WebPlatform::StoredFiles::WriteFile(const std::string& name,
                                         const std::string& contents,
                                         bool atomic, std::string* error) {
  bool ok = DirectoryFiles::WriteFile(name, contents, atomic, error);
  if (ok) EM_ASM({ Module.paxmerePersist(); });
  return ok;
}

bool WebPlatform::StoredFiles::AppendLine(const std::string& name,
                                          const std::string& line,
                                          size_t maxBytes, std::string* error) {
  bool ok = DirectoryFiles::AppendLine(name, line, maxBytes, error);
  if (ok) EM_ASM({ Module.paxmerePersist(); });
  return ok;
}

// --- Program. ---

void WebPlatform::EndProgram(int code) {
  program_.RunExitProcedures();
  ChangeTone(0);
  Present();
  if (!reported_) SendControl();
  for (const std::string& line : heldErrors_) {
    EM_ASM({ Module.paxmereErrorLine(UTF8ToString($0)); }, line.c_str());
  }
  EM_ASM({ Module.paxmereEnded($0); }, code);
  // The program stays asleep for good: the page starts it anew by loading
  // itself again, and nothing is unwound through the browser's callbacks.
  for (;;) emscripten_sleep(1000000);
}

}  // namespace paxmere

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void paxmere_start_sound(int sampleRate, double burstMs) {
  if (paxmere::current != nullptr) {
    paxmere::current->StartSound(sampleRate, burstMs);
  }
}

EMSCRIPTEN_KEEPALIVE int paxmere_glyph(int code) {
  return static_cast<int>(paxmere::Cp437ToUnicode(static_cast<uint8_t>(code)));
}

// An upload is stored only under a name the trainer reaches, by its own
// rule: the page writes the name's UTF-8 bytes into the buffer handed out
// for them, then asks for the name's fault ("" for none). Through memory
// rather than a string argument, as Emscripten's ccall takes any call made
// while the program sleeps for one that put it to sleep.
EMSCRIPTEN_KEEPALIVE char* paxmere_name_buffer(int bytes) {
  paxmere::pageName.assign(static_cast<size_t>(std::max(bytes, 0)), '\0');
  return paxmere::pageName.data();
}

EMSCRIPTEN_KEEPALIVE const char* paxmere_name_fault() {
  const char* fault = paxmere::FileNameFault(paxmere::pageName, "");
  return fault != nullptr ? fault : "";
}

// The reason of a failed call of the page's file system, whose error
// numbers are the C library's.
EMSCRIPTEN_KEEPALIVE const char* paxmere_error_text(int code) {
  return std::strerror(code);
}

}  // extern "C"
