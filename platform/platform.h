// The machine the trainer runs on: every access to time, the serial port,
// the speaker, the screen, the keyboard, files and the program's end goes
// through one Platform. The simulated platform (platform/sim) runs it in
// virtual time for tests; the Linux platform (platform/linux) runs it for
// users. Code above this layer reaches the current one through Host().

#ifndef PAXMERE_PLATFORM_PLATFORM_H_
#define PAXMERE_PLATFORM_PLATFORM_H_

#include <cstdint>
#include <functional>
#include <string>

#include "base/thread_annotations.h"
#include "files/file_store.h"
#include "platform/message_channel.h"
#include "platform/program_services.h"
#include "platform/random_numbers.h"
#include "platform/station_schedule.h"
#include "sound/band_conditions.h"

namespace paxmere {

// The tick exclusion as the thread-safety analysis sees it: an object with
// no state, named in the annotations of what the tick step shares with the
// foreground. The foreground holds it from DisableInterrupts to
// EnableInterrupts (or for the life of a TickExclusion); the tick step
// holds it all through, so the functions it runs say REQUIRES(tickExcluded)
// and the foreground can call them only from inside the exclusion.
class CAPABILITY("tick exclusion") TickExclusionCapability {};
inline TickExclusionCapability tickExcluded;

// Tells the analysis that the tick exclusion is held here: for a
// platform's tick step, which its clock runs inside the exclusion through
// a call the analysis cannot follow.
inline void AssertTickExcluded() ASSERT_CAPABILITY(tickExcluded) {}

// A timer interrupt handler. The platform calls the installed one once per
// tick with the tick step excluded from the foreground (see
// DisableInterrupts); it is the only code that runs "in interrupt context".
// A handler that touches what the tick step shares says
// REQUIRES(tickExcluded); the platform's call through the pointer is where
// its exclusion meets the analysis.
using TickHandler = void (*)();

// A change the foreground makes to what only the tick step reads (the
// keyer's timing, mode and wiring, its installation, the modem control
// lines, the typed letters): a code and its values, plain data, so that a
// platform whose tick step runs elsewhere (the browser's, on its audio
// thread) can post it there. The one who asks gives the function that
// makes the change inside the tick exclusion.
struct TickRequest {
  uint8_t code = 0;
  int32_t values[4] = {};
};
using TickRequestHandler = void (*)(const TickRequest&);

// A local date and time of day to the minute, as the clock on the wall
// shows it (the history file stamps each run with one).
struct LocalTime {
  int year = 2000;
  int month = 1;   // 1 to 12
  int day = 1;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  bool operator==(const LocalTime&) const = default;
};

// Thrown by EndProgram on the simulated platform, after the exit procedures
// have run, to hand control back to whoever started the simulated program.
// The real platform never throws it: it ends the process.
struct ProgramEnd {
  int code;
};

// Size of the text screen's memory: 25 rows of 80 cells, each cell one
// character byte (code page 437) followed by one attribute byte.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVideoBytes = kScreenColumns * kScreenRows * 2;

// Fills screen memory with blanks, light grey on black: the screen a text
// mode starts with.
void BlankVideo(uint8_t* video);

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Serial port. portBase names one of the two of serial_ports.h. ---

  // The modem status register of the port, in the bits of
  // platform/modem_lines.h, each set while its line is asserted: a paddle's
  // contacts on RI and DCD. A closed paddle contact clears its bit.
  virtual uint8_t ReadModemStatus(uint16_t portBase) = 0;
  // The modem control register as last written: DTR and RTS.
  virtual uint8_t ReadModemControl(uint16_t portBase) = 0;
  // Sets DTR and RTS; takes effect at once. Callable from the tick
  // handler, so it never blocks.
  virtual void WriteModemControl(uint16_t portBase, uint8_t value) = 0;

  // --- Speaker. Both callable from the tick handler. ---

  // Starts a continuous tone of hz Hz, replacing any tone that sounds.
  virtual void ToneOn(uint16_t hz) = 0;
  // Silences the speaker; harmless when nothing sounds.
  virtual void ToneOff() = 0;

  // --- The band: the sender's stations. Foreground only. ---

  // The tone of a station the sender plays. On a clean band it is the
  // speaker's one tone (ToneOn, ToneOff); under band
  // conditions a platform with a sound mixer sounds it apart from the
  // keyer's sidetone, faded and in the noise, while the sidetone stays
  // clean.
  virtual void StationToneOn(uint16_t hz) { ToneOn(hz); }
  virtual void StationToneOff() { ToneOff(); }
  // The station voice of one sender of "On the air" (0 up) becomes hz (0:
  // off) at tick, applied by the tick step at that tick exactly (through
  // StationToneOn and StationToneOff), so that the foreground's wake-up
  // jitter never reaches it; one whose tick has passed sounds at the next
  // tick. Foreground only; false when that voice has too many ahead.
  bool ScheduleStationTone(int voice, uint64_t tick, uint16_t hz) {
    return stationSchedule_.Push(voice, tick, hz);
  }
  // The conditions the stations are heard under from now on; all zero
  // (the default) is a clean band.
  virtual void SetBandConditions(const BandConditions&) {}
  // Another signal, keyed by its steps from now on; one that still plays
  // gives way to it. A platform may drop it while its sound has not yet
  // taken the one before.
  virtual void StartQrm(const QrmSignal&) {}

  // --- Time. ---

  // The one waiting primitive of the foreground: returns once ready()
  // holds, at once (without a tick) when it holds already. Otherwise
  // ready() is asked after every tick (3414 us), once the installed
  // handler has run and with the handler still excluded, so it may read
  // what the handler keeps (keyer state, queue, clocks) and the break
  // flag; a wait the break key should end says so in ready(). It must be
  // quick and change nothing: for real the tick's own thread asks it while
  // the foreground sleeps, woken only when it holds. In simulation the
  // ticks run synchronously until it holds. Nothing spins.
  virtual void WaitUntil(const std::function<bool()>& ready) = 0;
  // Waits until TicksPassed has moved on by one: exactly one tick.
  void WaitForTick();
  // The ticks passed since the platform started; moves on just before
  // WaitUntil asks ready() after a tick.
  virtual uint64_t TicksPassed() = 0;
  // The local date and time now: the system's clock for real, a fixed
  // time the test sets in simulation.
  virtual LocalTime LocalTimeNow() = 0;
  // Waits ms milliseconds without relying on the keyer's handler being
  // installed (ticks keep running meanwhile if it is).
  virtual void DelayMs(int ms) = 0;

  // --- Timer interrupt. ---

  // Reprograms the system timer: the tick rate becomes 1193182 / divisor
  // per second. The simulated platform records each write; a real machine
  // keeps its 3414 us tick whatever is written.
  virtual void SetTimerDivisor(uint16_t divisor) = 0;
  // The handler now installed; initially the platform's own, which keeps
  // nothing but the time of day; nullptr puts the platform's own back
  // (timer_vector.h).
  virtual TickHandler GetTimerHandler() = 0;
  virtual void SetTimerHandler(TickHandler handler) = 0;
  // Exclude or allow the tick handler. Between the two the handler does not
  // run; they pair like a lock and are never nested. The foreground never
  // waits while it excludes the handler.
  virtual void DisableInterrupts() ACQUIRE(tickExcluded) = 0;
  virtual void EnableInterrupts() RELEASE(tickExcluded) = 0;
  // End of interrupt: called by the installed handler on ticks where it
  // does not chain; lets the next tick be delivered.
  virtual void AcknowledgeInterrupt() = 0;
  // Runs previous as if entered by the interrupt itself (it acknowledges
  // the interrupt on its own). Called from inside the tick handler.
  virtual void ChainToPrevious(TickHandler previous) REQUIRES(tickExcluded) = 0;
  // Makes a change the foreground asks of the tick step: apply(request)
  // with the tick excluded, before the next tick. This one does it at
  // once; the browser's takes it at a tick it states to its audio thread,
  // the same tick on both sides.
  virtual void RequestTick(TickRequestHandler apply,
                           const TickRequest& request) EXCLUDES(tickExcluded);

  // --- Keyboard and break key. ---

  // True once the break key combination (Ctrl-Break, Ctrl-C) has been
  // pressed and not yet cleared.
  virtual bool BreakFlag() = 0;
  virtual void ClearBreakFlag() = 0;
  // True when a keystroke waits to be read. Only the paddle tester asks.
  virtual bool KeyPressed() = 0;
  // Where a keyboard types letters that are keyed for the user: forgets
  // those not yet begun, as the program is about to discard what was
  // keyed. Nothing elsewhere.
  virtual void DropTypedAhead() = 0;

  // --- Screen. ---

  // The text mode active when the program started; 7 means monochrome.
  virtual int StartMode() = 0;
  // Re-initialises the screen in mode 2 (black and white) or 3 (colour):
  // every cell becomes a blank with attribute 0x07.
  virtual void SetTextMode(int mode) = 0;
  // The kVideoBytes bytes of screen memory, row after row. Written by the
  // foreground only; the platform shows what it holds.
  virtual uint8_t* VideoMemory() = 0;
  // Places the hardware cursor at a screen cell (1-based).
  virtual void SetCursorPosition(int col, int row) = 0;
  // Cursor shape as the BIOS takes it: start scan line in the high byte,
  // end scan line in the low byte; 0x0E0E hides it below the cell.
  virtual void SetCursorShape(uint16_t shape) = 0;
  // One line of plain text on the console the program was started from,
  // used before the screen is set up (start-up failures). Code page 437.
  virtual void WriteConsoleLine(const std::string& text) = 0;
  // One line on the program's standard error, for a failure the user must
  // hear of after the program has ended (settings that could not be
  // saved): once the screen is given back when it is set up, at once
  // otherwise. The text is the system's own (file names as given, the
  // system's reasons), not code page 437.
  virtual void WriteErrorLine(const std::string& text) = 0;

  // --- Files. ---

  // The files of the current directory, which the program reads and writes.
  virtual FileStore& Files() = 0;

  // --- Program. ---

  // The command line and the exit procedures.
  virtual ProgramServices& Program() = 0;
  // Runs the exit procedures, then ends the program with code.
  [[noreturn]] virtual void EndProgram(int code) = 0;
  // The random numbers; Seed takes the time of day for real, the
  // simulation's seed in simulation.
  virtual RandomNumbers& Random() = 0;

  // --- Network. ---

  // A channel to a message server for "On the air", owned by the
  // platform; nullptr where the build has none (the exercise says so).
  virtual MessageChannel* Network() { return nullptr; }

 protected:
  // Each platform's tick step calls it at tick now (the number TicksPassed
  // gives once the step is done), after the handler: the station voices'
  // edges due by now sound.
  void PlayStationSchedule(uint64_t now) REQUIRES(tickExcluded);

 private:
  StationSchedule stationSchedule_;
};

// The platform the program runs on. A program's main calls SetHost once
// before any other module is used; tests and the simulation driver install
// theirs for a while with ScopedHost. SetHost returns the one it replaced.
Platform& Host();
Platform* SetHost(Platform* platform);

// Makes platform the host for the lifetime of the guard, and puts back the
// one it found.
class ScopedHost {
 public:
  explicit ScopedHost(Platform* platform) : previous_(SetHost(platform)) {}
  ~ScopedHost() { SetHost(previous_); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  Platform* previous_;
};

// Excludes the tick handler for the lifetime of the guard.
class SCOPED_CAPABILITY TickExclusion {
 public:
  TickExclusion() ACQUIRE(tickExcluded) { Host().DisableInterrupts(); }
  ~TickExclusion() RELEASE() { Host().EnableInterrupts(); }
  TickExclusion(const TickExclusion&) = delete;
  TickExclusion& operator=(const TickExclusion&) = delete;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_PLATFORM_H_
