#include "platform/web/web_platform.h"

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
  control_[PortIndex(portBase)] = value;
  lastControl_ = value;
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
  if (clock_.running()) return;
  clock_.Start(soundRate_, audioFrame_, soundLatency_);
  sound_.Start(soundRate_, std::max(sound_.nextFrame(), clock_.KnownFrame()));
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

void WebPlatform::Tick() {
  AssertTickExcluded();
  for (int32_t event = TakePageEvent(); event >= 0; event = TakePageEvent()) {
    if (!paddle_.Handle(event)) keyboard_.Handle(event);
  }
  if (typed_ != nullptr) {
    PaddleContacts contacts = typed_->Tick();
    typedStatus_ = ClosedKeyerLines(contacts.dot, contacts.dash);
  }
  vector_.RunHandler();
  ++ticks_;
}

bool WebPlatform::RunDueTicks(const std::function<bool()>* ready) {
  FollowAudio();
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
  if (typed_ != nullptr) typed_->DropTypedAhead();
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
  SendControl();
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
