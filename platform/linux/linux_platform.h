// The real machine under Linux: the tick from a real-time thread, the
// paddle on a serial port (or on the keyboard), the sidetone on the sound
// card, the screen and keyboard in the terminal, files in the current
// directory. paxmere and keycheck build one from their command line, hand
// it to SetHost and run the program on it.

#ifndef PAXMERE_PLATFORM_LINUX_LINUX_PLATFORM_H_
#define PAXMERE_PLATFORM_LINUX_LINUX_PLATFORM_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/directory_files.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/nats_channel.h"
#include "platform/linux/program_options.h"
#include "platform/linux/serial_line.h"
#include "platform/linux/sidetone.h"
#include "platform/linux/terminal.h"
#include "platform/linux/tick_clock.h"
#include "platform/paddle_lines.h"
#include "platform/platform.h"
#include "platform/timer_vector.h"

namespace paxmere {

struct LinuxConfig {
  std::string programName = "paxmere";  // prefixes its lines on stderr
  std::string com1 = "/dev/ttyS0";      // the device of port 0x300
  std::string com2 = "/dev/ttyS1";      // the device of port 0x200
  // The paddle contacts come from the terminal's keyboard paddle instead
  // of a serial device; the keying line then goes nowhere.
  bool keyboardPaddle = false;
  // The serial lines the dot and dash contacts are wired to.
  PaddleLines lines;
  // The paddle contacts come from the MIDI input that midiPort names (see
  // MidiPaddle); the keying line then goes nowhere either.
  bool midiPaddle = false;
  std::string midiPort;
  bool audio = true;
  SoundApi soundApi = SoundApi::kAny;
  std::string jackName = Sidetone::kJackClientName;
  // The visual sidetone: a lamp in the bottom right cell of the screen,
  // lit while a tone sounds, for a user without sound.
  bool lamp = false;
  // The lamp lights where the sound system was asked for but cannot be
  // opened, as the speaker's stand-in (paxmere's --no-lamp turns it off).
  bool lampWithoutSound = false;
  // At the end, say on stderr what the tick, the serial lines and the
  // sound device did.
  bool verbose = false;
  std::vector<std::string> args;  // the positional arguments
};

// The machine a command line asks for, under paxmere's name; an option the
// program does not take leaves its default.
LinuxConfig ConfigFromOptions(const ProgramOptions& options);

class LinuxPlatform : public Platform {
 public:
  explicit LinuxPlatform(LinuxConfig config);
  ~LinuxPlatform() override;
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  // Starts the tick. A serial device is opened when its port is first
  // used from the foreground (one that cannot be opened ends the program
  // there, with exit status 1 and a line that names it and the reason);
  // the sound device and the terminal when the screen is first set up
  // (StartMode, SetTextMode), once the program has checked its arguments,
  // or the terminal by StartScreen.
  void Start();
  // Opens the serial device of a port now, for a program that takes the
  // screen before it uses the port: true at once for the keyboard's and a
  // MIDI input's ports. False with "PATH: reason" when it cannot be
  // opened; the port then reads as nothing attached.
  bool OpenSerialPort(uint16_t portBase, std::string* error);
  // Takes over the terminal now, for a program that never sets a text
  // mode. False with a reason when there is no terminal to take.
  bool StartScreen(std::string* error);
  // Opens the sound device now, once (the screen's set-up does it too),
  // for a measurement that plays the sidetone without a screen.
  void OpenSound();
  // The keyboard paddle's typed-letter operator; before Start.
  void SetLetterKeyer(LetterKeyer* typed) { terminal_.SetLetterKeyer(typed); }

  // --- What benchmarks and tests look at. ---
  TickClock::Counters tickCounters() const { return tick_.counters(); }
  int64_t tickDeadlineNs() const { return tick_.stepDeadlineNs(); }
  const Sidetone& sidetone() const { return sidetone_; }
  const SerialLine& line(uint16_t portBase) const;
  const MidiPaddle& midi() const { return midi_; }
  uint64_t acknowledgements() const { return acks_.load(); }
  // The divisor last written; it changes nothing here.
  uint16_t timerDivisor() const { return divisor_.load(); }
  // What the verbose end report says, one line each.
  std::vector<std::string> Report() const;
  // For the paddle tester's report: which input lines of the first port
  // were seen asserted and which released while RTS supplied them.
  uint8_t linesSeenHigh() const { return seenHigh_.load(); }
  uint8_t linesSeenLow() const { return seenLow_.load(); }

  // --- Platform. ---
  uint8_t ReadModemStatus(uint16_t portBase) override;
  uint8_t ReadModemControl(uint16_t portBase) override;
  void WriteModemControl(uint16_t portBase, uint8_t value) override;
  void ToneOn(uint16_t hz) override;
  void ToneOff() override;
  void StationToneOn(uint16_t hz) override { sidetone_.StationToneOn(hz); }
  void StationToneOff() override { sidetone_.StationToneOff(); }
  void SetBandConditions(const BandConditions& conditions) override {
    sidetone_.SetBandConditions(conditions);
  }
  void StartQrm(const QrmSignal& signal) override {
    sidetone_.StartQrm(signal);
  }
  void WaitUntil(const std::function<bool()>& ready) override;
  uint64_t TicksPassed() override { return tick_.ticks(); }
  LocalTime LocalTimeNow() override;
  void DelayMs(int ms) override;
  void SetTimerDivisor(uint16_t divisor) override;
  TickHandler GetTimerHandler() override { return vector_.Get(); }
  void SetTimerHandler(TickHandler handler) override { vector_.Set(handler); }
  void DisableInterrupts() override ACQUIRE(tickExcluded) { tick_.Exclude(); }
  void EnableInterrupts() override RELEASE(tickExcluded) { tick_.Allow(); }
  void AcknowledgeInterrupt() override { acks_.fetch_add(1); }
  void ChainToPrevious(TickHandler previous) override REQUIRES(tickExcluded);
  bool BreakFlag() override;
  void ClearBreakFlag() override;
  bool KeyPressed() override;
  void DropTypedAhead() override { terminal_.DropTypedAhead(); }
  int StartMode() override;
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
  // A NATS server's channel, made on first use; none without libnats.
  MessageChannel* Network() override {
    if (!network_) network_ = MakeNatsChannel();
    return network_.get();
  }

 private:
  // The tick step: the keyboard paddle's operator, then the handler.
  void Tick();
  // The line behind a port (see serial_ports.h), and
  // the same opened on its first use from the foreground.
  SerialLine& LineAt(uint16_t portBase);
  SerialLine& OpenedLine(uint16_t portBase);
  // Keeps what the first port's input lines did, for the report.
  void NoteLines(uint8_t status);
  // The paddle of the keyboard or of a MIDI input, on two imaginary ports
  // that only hold their control registers; the MIDI input opened on its
  // first use from the foreground.
  bool ImaginaryPorts() const {
    return config_.keyboardPaddle || config_.midiPaddle;
  }
  uint8_t ImaginaryStatus(uint16_t portBase);
  // Shows the screen and acts on a termination signal; every foreground
  // wait goes through it. False when a redraw was held back to keep the
  // terminal's pace: the screen then needs showing again shortly.
  bool Housekeeping();
  void EnsureScreen();
  // What the terminal shows: the video memory, with the lamp over it.
  const uint8_t* ShownVideo();
  bool LampLit() const {
    return lampOn_.load(std::memory_order_relaxed) &&
           (sidetone_.request() != 0 || sidetone_.stationRequest() != 0);
  }
  // Gives everything back: terminal, tick, sound, serial lines.
  void Shutdown();
  // What the user should know at the end: why a device stopped working,
  // or why the MIDI input could not be used.
  std::vector<std::string> Notes() const;

  LinuxConfig config_;
  TickClock tick_;
  TimerVector vector_;
  std::atomic<uint64_t> acks_{0};
  std::atomic<uint16_t> divisor_{0};
  std::atomic<uint8_t> seenHigh_{0};
  std::atomic<uint8_t> seenLow_{0};
  std::atomic<int64_t> linesNotedFromNs_{0};
  Sidetone sidetone_;
  SerialLine com1_, com2_;
  bool com1Tried_ = false, com2Tried_ = false;
  MidiPaddle midi_;
  bool midiTried_ = false;
  // The control registers of the two imaginary ports.
  std::atomic<uint8_t> imaginaryControl_[2] = {0, 0};
  Terminal terminal_;
  bool screenStarted_ = false;
  bool screenFailed_ = false;
  uint8_t video_[kVideoBytes];
  uint8_t shown_[kVideoBytes];
  // The lamp as last shown; the tick wakes the foreground when the tone
  // moves away from it.
  std::atomic<bool> lampShown_{false};
  // Whether the lamp shows at all: --lamp, or no sound (lampWithoutSound).
  std::atomic<bool> lampOn_{false};
  int cursorCol_ = 1, cursorRow_ = 1;
  uint16_t cursorShape_ = 0x0607;
  // Console and error lines written while the terminal was taken: shown
  // after it is given back, where the user can read them.
  std::vector<std::string> heldLines_;
  std::vector<std::string> heldErrors_;
  ProgramServices program_;
  DirectoryFiles files_;
  std::string soundProblem_;
  bool soundTried_ = false;
  RandomNumbers random_;
  std::unique_ptr<MessageChannel> network_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_LINUX_PLATFORM_H_
