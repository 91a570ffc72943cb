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
#include "platform/system_local_time.h"

namespace paxmere {

namespace {

constexpr double kTickMs = kTickMicroseconds / 1000.0;
// The modem status bits of a port whose paddle rests: both contacts open.
constexpr uint8_t kRi = 0x40;
constexpr uint8_t kDcd = 0x80;
constexpr uint8_t kRts = 0x02;

// The platform the page's calls reach.
WebPlatform* current = nullptr;

// The next event the page has queued (see WebKeyboard), or -1.
int32_t TakePageEvent() {
  return EM_ASM_INT({ return Module.paxmereTakeEvent(); });
}

}  // namespace

WebPlatform::WebPlatform(WebConfig config) : config_(std::move(config)) {
  BlankVideo();
  rng_.seed(1);
  nextTickMs_ = emscripten_get_now() + kTickMs;
  current = this;
}

void WebPlatform::SetLetterKeyer(LetterKeyer* typed) {
  typed_ = typed;
  keyboard_.SetLetterKeyer(typed);
}

// --- Serial port: the keyboard paddle's imaginary port, supplied from RTS
// like a real paddle. ---

uint8_t WebPlatform::ReadModemStatus(uint16_t portBase) {
  if ((ReadModemControl(portBase) & kRts) == 0) return 0;
  uint8_t status = kRi | kDcd;
  if (keyboard_.DotHeld()) status &= ~kRi;
  if (keyboard_.DashHeld()) status &= ~kDcd;
  if (typed_ != nullptr) {
    // What the typed-letter operator holds this tick.
    status &= ~typedStatus_;
  }
  return status;
}

uint8_t WebPlatform::ReadModemControl(uint16_t portBase) {
  return control_[portBase == 0x200 ? 1 : 0];
}

void WebPlatform::WriteModemControl(uint16_t portBase, uint8_t value) {
  control_[portBase == 0x200 ? 1 : 0] = value;
}

// --- Sound. ---

void WebPlatform::ChangeTone(uint16_t hz, bool station) {
  if (changeHead_ - changeTail_ == kToneChanges) {
    const ToneChange& oldest = changes_[changeTail_ % kToneChanges];
    (oldest.station ? renderStationHz_ : renderHz_) = oldest.hz;
    ++changeTail_;
  }
  changes_[changeHead_ % kToneChanges] = {tickTimeMs_, hz, station};
  ++changeHead_;
}

// The band changes at the latest tick's time too, as the tones do: the
// sound takes it up when its rendering reaches that time. Changes come
// seconds apart, so one waiting change of each kind is enough; a later one
// takes the place of one not yet rendered.
void WebPlatform::SetBandConditions(const BandConditions& conditions) {
  if (bandOn_) ChangeTone(0, true);
  bandOn_ = !conditions.off();
  band_ = conditions;
  bandAtMs_ = tickTimeMs_;
}

void WebPlatform::StartQrm(const QrmSignal& signal) {
  qrm_ = signal;
  qrmAtMs_ = tickTimeMs_;
}

void WebPlatform::StartSound(int sampleRate) {
  if (tone_ != nullptr) return;
  tone_ = std::make_unique<BandMixer>(sampleRate);
  tone_->SetConditions(band_);
  bandAtMs_ = qrmAtMs_ = -1;
}

const float* WebPlatform::RenderSound(int n) {
  n = std::clamp(n, 0, kSoundBlock);
  if (tone_ == nullptr) return sound_;
  double sampleMs = 1000.0 / tone_->sampleRate();
  double blockMs = n * sampleMs;
  // Audio blocks come at the audio clock's pace, which drifts from the
  // page's and is sometimes late by a block or two. Far off, the rendering
  // jumps to where it should stand, in a silence so that no tone is cut;
  // very far off (the page was hidden), at once.
  double due = emscripten_get_now() - kSoundDelayMs - blockMs;
  double off = std::fabs(renderedMs_ - due);
  if (renderedMs_ < 0 || off > kSoundLostMs ||
      (off > 4 * blockMs + 20 && tone_->silent() && renderHz_ == 0 &&
       renderStationHz_ == 0)) {
    renderedMs_ = due;
  }
  int done = 0;
  // Where a waiting band change falls in this block, in samples.
  auto sampleOf = [&](double atMs) { return (atMs - renderedMs_) / sampleMs; };
  while (done < n) {
    if (bandAtMs_ >= 0 && sampleOf(bandAtMs_) <= done) {
      tone_->SetConditions(band_);
      bandAtMs_ = -1;
    }
    if (qrmAtMs_ >= 0 && sampleOf(qrmAtMs_) <= done) {
      tone_->StartQrm(qrm_);
      qrmAtMs_ = -1;
    }
    int until = n;
    for (double atMs : {bandAtMs_, qrmAtMs_}) {
      if (atMs >= 0) {
        until = std::min(until, static_cast<int>(std::ceil(sampleOf(atMs))));
      }
    }
    if (changeHead_ != changeTail_) {
      const ToneChange& next = changes_[changeTail_ % kToneChanges];
      double at = (next.atMs - renderedMs_) / sampleMs;
      if (at <= done) {
        (next.station ? renderStationHz_ : renderHz_) = next.hz;
        ++changeTail_;
        continue;
      }
      until = std::min(until, static_cast<int>(std::ceil(at)));
    }
    tone_->Render(renderHz_, renderStationHz_, sound_ + done, until - done);
    done = until;
  }
  renderedMs_ += blockMs;
  return sound_;
}

// --- Time. ---

void WebPlatform::Tick() {
  AssertTickExcluded();
  for (int32_t event = TakePageEvent(); event >= 0; event = TakePageEvent()) {
    keyboard_.Handle(event);
  }
  if (typed_ != nullptr) {
    PaddleContacts contacts = typed_->Tick();
    typedStatus_ = static_cast<uint8_t>((contacts.dot ? kRi : 0) |
                                        (contacts.dash ? kDcd : 0));
  }
  handler_();
  ++ticks_;
}

bool WebPlatform::RunDueTicks(const std::function<bool()>* ready) {
  double now = emscripten_get_now();
  double behind = (now - nextTickMs_) / kTickMs;
  if (behind > kMostTicksBehind) {
    auto dropped = static_cast<uint64_t>(behind) - kMostTicksBehind;
    droppedTicks_ += dropped;
    nextTickMs_ += dropped * kTickMs;
  }
  if (excluded_) return false;
  while (nextTickMs_ <= now) {
    tickTimeMs_ = nextTickMs_;
    nextTickMs_ += kTickMs;
    Tick();
    if (ready != nullptr && (*ready)()) return true;
  }
  return false;
}

void WebPlatform::SleepToNextTick(double latestMs) {
  double until = std::min(nextTickMs_, latestMs);
  double wait = until - emscripten_get_now();
  // Browsers keep a timer no shorter than a few ms; the ticks it skips
  // are run on waking, by the clock.
  emscripten_sleep(wait > 1 ? static_cast<unsigned>(std::floor(wait)) : 0);
}

void WebPlatform::WaitUntil(const std::function<bool()>& ready) {
  if (ready()) return;
  for (;;) {
    if (RunDueTicks(&ready)) return;
    Present();
    SleepToNextTick(nextTickMs_);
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

void WebPlatform::SetTimerHandler(TickHandler handler) {
  handler_ = handler != nullptr ? handler : &OwnTimerHandler;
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

void WebPlatform::SetTextMode(int) { BlankVideo(); }

void WebPlatform::BlankVideo() {
  for (int i = 0; i < kVideoBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = 0x07;
  }
}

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

// --- Files: Emscripten's file system, the working directory kept in the
// browser's storage; each write that succeeds is saved there. ---

std::unique_ptr<FileReader> WebPlatform::OpenFile(const std::string& name,
                                                  size_t maxBytes,
                                                  std::string* error) {
  return files_.OpenFile(name, maxBytes, error);
}

bool WebPlatform::WriteFile(const std::string& name,
                            const std::string& contents, bool atomic,
                            std::string* error) {
  bool ok = files_.WriteFile(name, contents, atomic, error);
  if (ok) EM_ASM({ Module.paxmerePersist(); });
  return ok;
}

std::vector<DirEntry> WebPlatform::ListDirectory() {
  return files_.ListDirectory();
}

void WebPlatform::RemoveLeftovers(const std::string& name) {
  files_.RemoveLeftovers(name);
}

// --- Program. ---

std::string WebPlatform::CommandArg(int n) {
  if (n < 1 || n > static_cast<int>(config_.args.size())) return "";
  return config_.args[n - 1];
}

void WebPlatform::AddExitProcedure(std::function<void()> proc) {
  exitProcs_.push_back(std::move(proc));
}

void WebPlatform::EndProgram(int code) {
  // Each procedure runs once, newest first, even if one ends the program
  // again from inside.
  while (!exitProcs_.empty()) {
    std::function<void()> proc = std::move(exitProcs_.back());
    exitProcs_.pop_back();
    proc();
  }
  ChangeTone(0);
  Present();
  for (const std::string& line : heldErrors_) {
    EM_ASM({ Module.paxmereErrorLine(UTF8ToString($0)); }, line.c_str());
  }
  EM_ASM({ Module.paxmereEnded($0); }, code);
  // The program stays asleep for good: the page starts it anew by loading
  // itself again, and nothing is unwound through the browser's callbacks.
  for (;;) emscripten_sleep(1000000);
}

// --- Random numbers. ---

int WebPlatform::RandomBelow(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(rng_() % static_cast<uint32_t>(n));
}

void WebPlatform::SeedRandom() {
  rng_.seed(static_cast<uint32_t>(emscripten_get_now() * 1000) ^
            static_cast<uint32_t>(EM_ASM_INT({ return Date.now() | 0; })));
}

}  // namespace paxmere

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void paxmere_start_sound(int sampleRate) {
  if (paxmere::current != nullptr) paxmere::current->StartSound(sampleRate);
}

EMSCRIPTEN_KEEPALIVE const float* paxmere_render_sound(int n) {
  if (paxmere::current == nullptr) return nullptr;
  return paxmere::current->RenderSound(n);
}

EMSCRIPTEN_KEEPALIVE int paxmere_glyph(int code) {
  return static_cast<int>(paxmere::Cp437ToUnicode(static_cast<uint8_t>(code)));
}

}  // extern "C"
