// A simulated machine in virtual time, for tests and paxmere-sim. A tick
// passes only when the foreground waits, so runs are fast and every run is
// the same. It records everything the program does to the hardware: tones
// and interfering signals (as sound's values, sound/tone_changes.h, which
// the tone renderer plays), keying-line changes, modem-control and timer
// writes, chains and acknowledgements. Its files are kept in memory unless
// it is given others (paxmere-sim gives it the real current directory).

#ifndef PAXMERE_PLATFORM_SIM_SIM_PLATFORM_H_
#define PAXMERE_PLATFORM_SIM_SIM_PLATFORM_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/file_store.h"
#include "files/memory_files.h"
#include "platform/paddle_lines.h"
#include "platform/platform.h"
#include "platform/serial_ports.h"
#include "platform/timer_vector.h"
#include "sound/tone_changes.h"

namespace paxmere {

class SimPlatform : public Platform {
 public:
  struct KeyingChange {
    uint64_t tick;
    bool on;
    bool operator==(const KeyingChange&) const = default;
  };
  struct ControlWrite {
    uint64_t tick;
    uint16_t portBase;
    uint8_t value;
    bool operator==(const ControlWrite&) const = default;
  };

  // The band conditions set at a tick, recorded only when they change.
  struct BandChange {
    uint64_t tick;
    BandConditions conditions;
    bool operator==(const BandChange&) const = default;
  };
  SimPlatform();

  // --- What the test drives. ---

  // Paddle contacts from now on (closed = true). A paddle at rest reads
  // status 0xC0 while RTS supplies it.
  void SetContacts(bool dotClosed, bool dashClosed);
  // Nothing attached: both status bits read 0.
  void SetPaddleAbsent(bool absent);
  // The port the paddle is plugged into (0x300 unless set); the other port
  // reads as one with nothing attached.
  void SetPaddlePort(uint16_t portBase) { paddlePort_ = portBase; }
  // The lines the paddle's contacts are wired to (RI and DCD unless set);
  // the lines not wired read low.
  void WirePaddle(PaddleLines wired) { wired_ = wired; }
  // The lines the platform takes the contacts from (RI and DCD unless
  // set), as --lines chooses them on the real machine.
  void SetPaddleLines(PaddleLines lines) { lines_ = lines; }
  // Called at the start of every tick, before the handler, with the tick
  // number about to pass; a driver sets contacts or checks the screen here.
  void SetOperator(std::function<void(uint64_t tick)> op);
  void PressBreak() { breakFlag_ = true; }
  void PressKey() { keyPressed_ = true; }
  void SetStartMode(int mode) { startMode_ = mode; }
  void SetArgs(std::vector<std::string> args) {
    program_.SetArgs(std::move(args));
  }
  // Seeds the random numbers, and is what Random().Seed() seeds them with
  // from now on; 1 unless set.
  void SetSeed(uint32_t seed) {
    seed_ = seed;
    random_.SeedWith(seed);
  }
  // What LocalTimeNow() gives from now on; 2000-01-01 00:00 unless set.
  // It stands still while virtual time passes.
  void SetLocalTime(const LocalTime& time) { localTime_ = time; }
  // The files the program works on from now on, instead of the machine's
  // own in memory; they must outlive their use. nullptr goes back to the
  // machine's own.
  void UseFiles(FileStore* files) { files_ = files ? files : &memoryFiles_; }
  // The channel Network() gives from now on (it must outlive its use);
  // none unless set.
  void UseNetwork(MessageChannel* channel) { network_ = channel; }

  // Runs a simulated program: returns its exit code when it ends through
  // EndProgram, or when main returns (code 0).
  int Run(const std::function<void()>& main);

  // --- What the test observes. ---

  uint64_t Now() const { return tick_; }
  const std::vector<ToneChange>& tones() const { return tones_; }
  const std::vector<KeyingChange>& keying() const { return keying_; }
  const std::vector<ControlWrite>& controlWrites() const {
    return controlWrites_;
  }
  const std::vector<uint16_t>& divisorWrites() const { return divisors_; }
  const std::vector<uint64_t>& chains() const { return chains_; }
  uint64_t acknowledgements() const { return acks_; }
  // Port base of the last modem status read.
  uint16_t lastStatusPort() const { return lastStatusPort_; }
  const std::vector<std::string>& consoleLines() const { return console_; }
  const std::vector<std::string>& errorLines() const { return errors_; }
  bool toneSounding() const { return hz_ != 0; }
  const std::vector<BandChange>& bandChanges() const { return bandChanges_; }
  const std::vector<QrmStart>& qrmStarts() const { return qrmStarts_; }
  const BandConditions& bandConditions() const { return band_; }
  uint16_t cursorShape() const { return cursorShape_; }
  int cursorCol() const { return cursorCol_; }
  int cursorRow() const { return cursorRow_; }
  int textMode() const { return textMode_; }
  bool ended() const { return ended_; }
  // The machine's own files, in memory: what the program works on unless
  // UseFiles gave it others.
  MemoryFiles& memoryFiles() { return memoryFiles_; }
  void ClearRecords();

  // Passes n ticks of virtual time as the foreground would by waiting.
  void Advance(uint64_t n);

  // --- Platform. ---
  uint8_t ReadModemStatus(uint16_t portBase) override;
  uint8_t ReadModemControl(uint16_t portBase) override;
  void WriteModemControl(uint16_t portBase, uint8_t value) override;
  void ToneOn(uint16_t hz) override;
  void ToneOff() override;
  // The stations sound as the one tone, whatever the band: that is what
  // the simulation records; the conditions and signals beside it.
  void SetBandConditions(const BandConditions& conditions) override;
  void StartQrm(const QrmSignal& signal) override;
  void WaitUntil(const std::function<bool()>& ready) override;
  uint64_t TicksPassed() override { return tick_; }
  LocalTime LocalTimeNow() override { return localTime_; }
  void DelayMs(int ms) override;
  void SetTimerDivisor(uint16_t divisor) override;
  TickHandler GetTimerHandler() override { return vector_.Get(); }
  void SetTimerHandler(TickHandler handler) override { vector_.Set(handler); }
  void DisableInterrupts() override ACQUIRE(tickExcluded);
  void EnableInterrupts() override RELEASE(tickExcluded);
  void AcknowledgeInterrupt() override { ++acks_; }
  void ChainToPrevious(TickHandler previous) override REQUIRES(tickExcluded);
  bool BreakFlag() override { return breakFlag_; }
  void ClearBreakFlag() override { breakFlag_ = false; }
  bool KeyPressed() override { return keyPressed_; }
  // The simulated operator works the paddle itself: nothing is typed.
  void DropTypedAhead() override {}
  int StartMode() override { return startMode_; }
  void SetTextMode(int mode) override;
  uint8_t* VideoMemory() override { return video_; }
  void SetCursorPosition(int col, int row) override;
  void SetCursorShape(uint16_t shape) override { cursorShape_ = shape; }
  void WriteConsoleLine(const std::string& text) override;
  void WriteErrorLine(const std::string& text) override;
  // The machine's own files, or those UseFiles gave it.
  FileStore& Files() override { return *files_; }
  ProgramServices& Program() override { return program_; }
  [[noreturn]] void EndProgram(int code) override;
  RandomNumbers& Random() override { return random_; }
  MessageChannel* Network() override { return network_; }

 private:
  struct Port {
    uint8_t control = 0;
  };
  Port& PortAt(uint16_t portBase);
  void RunTick();

  uint64_t tick_ = 0;
  TimerVector vector_;
  bool excluded_ = false;
  bool inHandler_ = false;
  bool dotClosed_ = false;
  bool dashClosed_ = false;
  bool absent_ = false;
  PaddleLines wired_;
  PaddleLines lines_;
  uint16_t paddlePort_ = kFirstPort;
  Port first_, second_;
  uint16_t hz_ = 0;
  BandConditions band_;
  bool breakFlag_ = false;
  bool keyPressed_ = false;
  int startMode_ = 3;
  int textMode_ = 3;
  uint8_t video_[kVideoBytes];
  int cursorCol_ = 1, cursorRow_ = 1;
  uint16_t cursorShape_ = 0x0607;
  ProgramServices program_;
  bool ended_ = false;
  uint32_t seed_ = 1;
  RandomNumbers random_{[this] { return seed_; }};
  LocalTime localTime_;
  MemoryFiles memoryFiles_;
  FileStore* files_ = &memoryFiles_;
  MessageChannel* network_ = nullptr;
  std::function<void(uint64_t)> operator_;

  std::vector<ToneChange> tones_;
  std::vector<BandChange> bandChanges_;
  std::vector<QrmStart> qrmStarts_;
  std::vector<KeyingChange> keying_;
  std::vector<ControlWrite> controlWrites_;
  std::vector<uint16_t> divisors_;
  std::vector<uint64_t> chains_;
  uint16_t lastStatusPort_ = 0;
  uint64_t acks_ = 0;
  std::vector<std::string> console_;
  std::vector<std::string> errors_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SIM_SIM_PLATFORM_H_
