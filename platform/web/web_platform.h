// The machine in a browser page, compiled with Emscripten: the tick on the
// audio clock (on the page's clock until the sound runs), the screen as a
// grid of cells in the page, the keyboard, a MIDI input and a serial port
// as paddles, the sidetone through an AudioWorklet, files in the browser's
// storage (IndexedDB, mounted by web_page.js as the working directory).
// The web program builds one, hands it to SetHost and runs the trainer on
// it.
//
// The page's thread runs the foreground. It waits by Asyncify: WaitUntil
// sleeps to the browser's event loop between ticks and runs each tick that
// is due when it wakes, so the tick step runs here only while the
// foreground waits, never in the middle of it, which is what the tick
// exclusion promises anyway.
//
// Where the ticks come from. Until the sound runs, the page's clock. Once
// the page's AudioWorklet runs the tick step itself (worklet_platform.h),
// the audio thread: it takes the contacts and the foreground's requests
// at its ticks and sounds the sidetone at once, and this platform runs the
// very same ticks after it, as the worklet reports them, with the same
// inputs in the same order, so that the foreground reads (the event
// queue, the tick count, the keyer's state) exactly what the audio thread
// keyed. The history of the ticks run here before is handed over first.
// What the foreground asks of the tick step (RequestTick) is posted to the
// worklet with the tick it is to take effect at, and taken here at the
// tick the worklet reports. Where there is no worklet keyer (its module did
// not load) or it stalled, the ticks run here on the audio clock (a tick
// due when the audio has reached its sample, AudioClock), and the wait
// renders the sidetone up to the sample before which every tone change is
// known and hands it to the AudioWorklet (WebSound); the stations' voices,
// which the foreground keys, are always rendered so, ahead.

#ifndef PAXMERE_PLATFORM_WEB_WEB_PLATFORM_H_
#define PAXMERE_PLATFORM_WEB_WEB_PLATFORM_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/directory_files.h"
#include "platform/paddle_lines.h"
#include "platform/platform.h"
#include "platform/timer_vector.h"
#include "platform/web/audio_clock.h"
#include "platform/web/web_channel.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_paddle.h"
#include "platform/web/web_sound.h"
#include "sound/band_conditions.h"

namespace paxmere {

struct WebConfig {
  std::vector<std::string> args;  // the positional arguments
  bool monochrome = false;        // start as on a monochrome adapter
  PaddleLines lines;              // a serial paddle's contacts
};

class WebPlatform : public Platform {
 public:
  // A backlog of more ticks than this (the page was hidden and its timers
  // throttled) is dropped rather than run in one burst: the keyer would
  // sample the paddle a second late anyway.
  static constexpr uint64_t kMostTicksBehind = 293;

  explicit WebPlatform(WebConfig config);
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // The typed-letter operator of the keyboard paddle; before the program.
  void SetLetterKeyer(LetterKeyer* typed);
  // The sidetone: the page calls StartSound once its AudioWorklet runs
  // (browsers start sound only after a click or a key), giving the audio
  // context's sample rate and how many ms of audio its thread renders at a
  // time. From the next wait on, the ticks run on the audio clock and each
  // tone change sounds at its tick's sample plus that burst and
  // kSoundMarginMs, the time the page's thread is given to run a tick late.
  static constexpr double kSoundMarginMs = 10;
  void StartSound(int sampleRate, double burstMs);

  // --- Platform. ---
  uint8_t ReadModemStatus(uint16_t portBase) override;
  uint8_t ReadModemControl(uint16_t portBase) override;
  void WriteModemControl(uint16_t portBase, uint8_t value) override;
  void ToneOn(uint16_t hz) override { SpeakerTone(hz); }
  void ToneOff() override { SpeakerTone(0); }
  // Under band conditions the station is a voice of its own, queued with
  // the sidetone's changes; on a clean band it is the one tone.
  void StationToneOn(uint16_t hz) override { ChangeTone(hz, bandOn_); }
  void StationToneOff() override { ChangeTone(0, bandOn_); }
  void SetBandConditions(const BandConditions& conditions) override;
  void StartQrm(const QrmSignal& signal) override;
  void WaitUntil(const std::function<bool()>& ready) override;
  uint64_t TicksPassed() override { return ticks_; }
  LocalTime LocalTimeNow() override;
  void DelayMs(int ms) override;
  void SetTimerDivisor(uint16_t) override {}
  TickHandler GetTimerHandler() override { return vector_.Get(); }
  void SetTimerHandler(TickHandler handler) override { vector_.Set(handler); }
  void DisableInterrupts() override ACQUIRE(tickExcluded);
  void EnableInterrupts() override RELEASE(tickExcluded);
  void AcknowledgeInterrupt() override {}
  void ChainToPrevious(TickHandler previous) override REQUIRES(tickExcluded);
  void RequestTick(TickRequestHandler apply,
                   const TickRequest& request) override;
  bool BreakFlag() override { return keyboard_.BreakFlag(); }
  void ClearBreakFlag() override { keyboard_.ClearBreakFlag(); }
  bool KeyPressed() override { return keyboard_.KeyPressed(); }
  void DropTypedAhead() override;
  int StartMode() override { return config_.monochrome ? 7 : 3; }
  void SetTextMode(int mode) override;
  uint8_t* VideoMemory() override { return video_; }
  void SetCursorPosition(int col, int row) override;
  void SetCursorShape(uint16_t shape) override { cursorShape_ = shape; }
  void WriteConsoleLine(const std::string& text) override;
  void WriteErrorLine(const std::string& text) override;
  FileStore& Files() override { return files_; }
  ProgramServices& Program() override { return program_; }
  [[noreturn]] void EndProgram(int code) override;
  RandomNumbers& Random() override { return random_; }
  // The server's WebSocket listener, through the page's NATS client.
  MessageChannel* Network() override { return &network_; }

 private:
  // Runs the ticks the clock has made due, asking ready (if any) after
  // each; true as soon as it holds.
  bool RunDueTicks(const std::function<bool()>* ready);
  // A tick on the page's own clock: takes the page's input events.
  void Tick();
  // The tick step proper, on whichever clock.
  void Step();
  void HandleInput(int32_t event);
  // Runs the ticks the worklet has reported, as it ran them.
  bool RunReportedTicks(const std::function<bool()>* ready);
  // The ticks here did other than the worklet's at tick: said once, in
  // the page's console, as the fault it is.
  void Parted(uint64_t tick);
  // Hands the ticks over to the worklet, with the history.
  void HandOver();
  // The worklet stalled: the ticks run here again, for good.
  void FallBack(const char* why);
  // The platform's own requests, on the tick's side.
  static void TakeOwnRequest(const TickRequest& request);
  // Notes what the ticks run here took, while they are the only ones.
  void Log(int32_t kind, int32_t code, const int32_t* values = nullptr);
  // Hands the page what changed on the screen since it last looked.
  void Present();
  // Sleeps to the event loop until the next tick is due, at most ms.
  void SleepToNextTick(double latestMs);
  // Queues a change of the sidetone (or of the station's voice) at the
  // latest tick's sample.
  void ChangeTone(uint16_t hz, bool station = false);
  // The speaker's tone: the tick step's sidetone is the worklet's to sound
  // once it ticks, the foreground's always this platform's.
  void SpeakerTone(uint16_t hz);
  // Where a change made now sounds: the latest tick's sample, or at once
  // before the audio clock runs.
  int64_t ChangeFrame() const;
  // Follows the page's audio: starts the audio clock once it runs, falls
  // back to the page's clock when it stops.
  void FollowAudio();
  // Hands the page's AudioWorklet the sound known so far.
  void PlayKnownSound();
  // Hands the page the modem control lines, should they have changed.
  void SendControl();

  WebConfig config_;
  TimerVector vector_;
  LetterKeyer* typed_ = nullptr;
  WebKeyboard keyboard_;
  WebPaddle paddle_;
  uint64_t ticks_ = 0;
  // The foreground excludes the tick: none runs until it allows it again.
  bool excluded_ = false;
  uint64_t droppedTicks_ = 0;
  double nextTickMs_ = 0;        // the page's clock, in ms
  uint8_t control_[2] = {0, 0};  // DTR and RTS of the two ports
  uint8_t lastControl_ = 0;      // as last written, to either port
  int sentControl_ = -1;         // as the page has it
  // The contacts the typed-letter operator holds this tick, as the modem
  // status bits they clear.
  uint8_t typedStatus_ = 0;
  int soundRate_ = 0;  // the audio context's, once the sound runs
  int64_t soundLatency_ = 0;
  int64_t audioFrame_ = 0;  // where the audio stands, as last asked
  // Under band conditions the station is a voice of its own.
  bool bandOn_ = false;
  // The tick step runs (a tone or a line it changes is the keyer's).
  bool inTick_ = false;
  uint16_t sidetoneHz_ = 0;  // as the tick step last asked
  // Where the ticks come from: here (the page's or the audio clock), or
  // the worklet's reports once handed over.
  bool reported_ = false;
  bool workletDone_ = false;  // stalled or never there: no handover
  // The history of the ticks run here, tick_wire's records, until the
  // handover; too long a one is not handed over.
  std::vector<int32_t> history_;
  bool historyLost_ = false;
  // The requests posted to the worklet and not yet taken, oldest first.
  struct Posted {
    int32_t seq;
    TickRequestHandler apply;
    TickRequest request;
  };
  std::vector<Posted> posted_;
  int32_t nextSeq_ = 1;
  // The worklet's reports not yet run, and where the run stands in them.
  std::vector<int32_t> reports_;
  size_t reportAt_ = 0;
  // The sidetone of the tick under way, as run here and as the worklet
  // reported it: they must agree.
  uint16_t tickTones_[8] = {};
  int tickToneCount_ = 0, reportedTones_ = 0;
  bool parted_ = false;
  AudioClock clock_;
  WebSound sound_;
  uint8_t video_[kVideoBytes];
  uint8_t shown_[kVideoBytes];
  bool everShown_ = false;
  int cursorCol_ = 1, cursorRow_ = 1;
  uint16_t cursorShape_ = 0x0607;
  int shownCol_ = 0, shownRow_ = 0;
  uint16_t shownShape_ = 0;
  std::vector<std::string> heldErrors_;
  ProgramServices program_;
  // The working directory: Emscripten's file system, which web_page.js
  // mounts on the browser's storage; each write and append that succeeds
  // is saved there.
  class StoredFiles : public DirectoryFiles {
   public:
    bool WriteFile(const std::string& name, const std::string& contents,
                   bool atomic, std::string* error) override;
    bool AppendLine(const std::string& name, const std::string& line,
                    size_t maxBytes, std::string* error) override;
  };
  StoredFiles files_;
  RandomNumbers random_;
  WebChannel network_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_WEB_WEB_PLATFORM_H_
