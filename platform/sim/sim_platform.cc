/*
 * Plays the machine on simulated time, one tick for each RunTick, and records what the program
 * does to its ports, tones, band and timer for tests to read. Waits and delays all come down to
 * RunTick, which runs the operator's script and then the tick handler. EndProgram leaves by an
 * exception that Run catches, so a program that ends itself has to be started through Run.
 */
#include "platform/sim/sim_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/tick.h"
#include "platform/modem_lines.h"

namespace paxmere {

namespace {

void Fault(const char* what) {
  std::fprintf(stderr, "simulated platform: %s\n", what);
  std::abort();
}

}  // namespace

// A constructor calls this class's own SetTextMode, so a derived machine with other screen memory
// has to blank it itself.
SimPlatform::SimPlatform() { SetTextMode(3); }

void SimPlatform::SetContacts(bool dotClosed, bool dashClosed) {
  dotClosed_ = dotClosed;
  dashClosed_ = dashClosed;
}

void SimPlatform::SetPaddleAbsent(bool absent) { absent_ = absent; }

void SimPlatform::SetOperator(std::function<void(uint64_t)> op) {
  operator_ = std::move(op);
}

// Only records go; the machine's state stays. A tone sounding now gets no new entry until it
// changes, and console and error lines are kept.
void SimPlatform::ClearRecords() {
  tones_.clear();
  bandChanges_.clear();
  qrmStarts_.clear();
  keying_.clear();
  controlWrites_.clear();
  divisors_.clear();
  chains_.clear();
  acks_ = 0;
}

// Any other exception passes through to the caller and leaves ended_ false.
int SimPlatform::Run(const std::function<void()>& main) {
  ended_ = false;
  try {
    main();
    ended_ = true;
    return 0;
  } catch (const ProgramEnd& end) {
    ended_ = true;
    return end.code;
  }
}

SimPlatform::Port& SimPlatform::PortAt(uint16_t portBase) {
  return portBase == kSecondPort ? second_ : first_;
}

uint8_t SimPlatform::ReadModemStatus(uint16_t portBase) {
  lastStatusPort_ = portBase;
  if (absent_ || portBase != paddlePort_) return 0x00;
  // The contacts are supplied from RTS; without it both lines read low.
  if ((PortAt(portBase).control & kLineRts) == 0) return 0x00;
  uint8_t status = 0;
  // A closed contact pulls its line low, so a bit is set while its contact is open. With only the
  // dot closed, just the dash bit is set.
  if (!dotClosed_) status |= wired_.dot;
  if (!dashClosed_) status |= wired_.dash;
  return StatusForKeyer(status, lines_);
}

uint8_t SimPlatform::ReadModemControl(uint16_t portBase) {
  return PortAt(portBase).control;
}

void SimPlatform::WriteModemControl(uint16_t portBase, uint8_t value) {
  Port& port = PortAt(portBase);
  // Read before the new value is stored, so that keying_ gets an entry only when DTR changes,
  // while controlWrites_ gets one for every write.
  bool was_on = (port.control & kLineDtr) != 0;
  bool on = (value & kLineDtr) != 0;
  port.control = value;
  controlWrites_.push_back({tick_, portBase, value});
  if (on != was_on) keying_.push_back({tick_, on});
}

void SimPlatform::ToneOn(uint16_t hz) {
  if (hz == 0) {
    ToneOff();
    return;
  }
  // From silence, asking for 600, 600 and 0 records two changes: 600 and 0.
  if (hz_ == hz) return;
  hz_ = hz;
  tones_.push_back({tick_, hz});
}

void SimPlatform::ToneOff() {
  if (hz_ == 0) return;
  hz_ = 0;
  tones_.push_back({tick_, 0});
}

void SimPlatform::SetBandConditions(const BandConditions& conditions) {
  if (conditions == band_) return;
  band_ = conditions;
  bandChanges_.push_back({tick_, conditions});
}

void SimPlatform::StartQrm(const QrmSignal& signal) {
  qrmStarts_.push_back({tick_, signal});
}

void SimPlatform::RunTick() {
  // Such a wait would hold off the very tick it waits for, so it stops the test at once.
  if (excluded_) Fault("the foreground waited with the tick excluded");
  ++tick_;
  // Runs before the handler, so contacts set for this tick can be read in the same tick.
  if (operator_) operator_(tick_);
  // While this is set, disabling and enabling interrupts do nothing, so the handler cannot end its
  // own exclusion.
  inHandler_ = true;
  AssertTickExcluded();
  vector_.RunHandler();
  PlayStationSchedule(tick_);
  inHandler_ = false;
}

// The condition is tested first: if it already holds, no tick passes. One that never holds loops
// forever.
void SimPlatform::WaitUntil(const std::function<bool()>& ready) {
  while (!ready()) RunTick();
}

void SimPlatform::Advance(uint64_t n) {
  for (uint64_t i = 0; i < n; ++i) RunTick();
}

void SimPlatform::DelayMs(int ms) {
  if (ms <= 0) return;
  Advance(TicksForMs(ms));
}

void SimPlatform::SetTimerDivisor(uint16_t divisor) {
  divisors_.push_back(divisor);
}

// The exclusion itself, kept by a flag the analysis cannot follow.
void SimPlatform::DisableInterrupts() NO_THREAD_SAFETY_ANALYSIS {
  if (inHandler_) return;  // the handler already runs excluded
  // Exclusion does not nest: a single enable would end it for both callers.
  if (excluded_) Fault("interrupts disabled twice");
  excluded_ = true;
}

void SimPlatform::EnableInterrupts() NO_THREAD_SAFETY_ANALYSIS {
  if (inHandler_) return;
  excluded_ = false;
}

void SimPlatform::ChainToPrevious(TickHandler previous) {
  // Recorded even when there is no previous handler to call.
  chains_.push_back(tick_);
  if (previous != nullptr) previous();
}

void SimPlatform::SetTextMode(int mode) {
  textMode_ = mode;
  BlankVideo(video_);
}

void SimPlatform::SetCursorPosition(int col, int row) {
  cursorCol_ = col;
  cursorRow_ = row;
}

void SimPlatform::WriteConsoleLine(const std::string& text) {
  console_.push_back(text);
}

void SimPlatform::WriteErrorLine(const std::string& text) {
  errors_.push_back(text);
}

void SimPlatform::EndProgram(int code) {
  // Run before the throw, while the foreground's stack is still whole.
  program_.RunExitProcedures();
  throw ProgramEnd{code};
}

}  // namespace paxmere
