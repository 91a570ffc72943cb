#include "keyer/keyer_port.h"

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "platform/modem_lines.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

// The divisor the timer had before installation, as restored at removal.
constexpr uint16_t kStandardDivisor = 65535;
// Ticks of the keyer per tick of an unprogrammed timer.
constexpr uint16_t kChainEvery = 16;

// Set by the foreground under the tick exclusion, read by the tick step.
uint16_t portBase GUARDED_BY(tickExcluded) = kFirstPort;
TickHandler previousHandler GUARDED_BY(tickExcluded) = nullptr;
uint16_t chainCounter GUARDED_BY(tickExcluded) = 0;

// A closed contact pulls its status line low.
bool LineLow(uint8_t bit) REQUIRES(tickExcluded) {
  return (Host().ReadModemStatus(portBase) & bit) == 0;
}

}  // namespace

bool DotClosed() {
  return LineLow(KeyerInTick().inverted ? kLineDcd : kLineRi);
}

bool DashClosed() {
  return LineLow(KeyerInTick().inverted ? kLineRi : kLineDcd);
}

void SetKeyingLine(bool on) {
  uint8_t control = Host().ReadModemControl(portBase);
  control = on ? (control | kLineDtr) : (control & ~kLineDtr);
  Host().WriteModemControl(portBase, control);
}

void SetKeyerPort(uint16_t base) {
  TickExclusion exclusion;
  portBase = base;
}

uint16_t KeyerPort() {
  TickExclusion exclusion;
  return portBase;
}

void SetKeyerDefaults() {
  SetKeyerInverted(false);
  SetKeyerMemory(true);
  SetKeyerMode(KeyerMode::Standard);
  SetKeyerPort(kFirstPort);
}

void ToggleKeyerOption(KeyerOption option) {
  if (option == KeyerOption::Inverted) SetKeyerInverted(!KeyerInverted());
  if (option == KeyerOption::Memory) SetKeyerMemory(!KeyerMemory());
}

void ToggleInverted() { ToggleKeyerOption(KeyerOption::Inverted); }

void ToggleMemory() { ToggleKeyerOption(KeyerOption::Memory); }

bool KeyerConnected() {
  // With the supply raised a paddle at rest reads both contacts open; a
  // port with nothing attached reads both lines low, that is "closed".
  Host().WriteModemControl(KeyerPort(), kLineRts);
  Host().DelayMs(500);
  TickExclusion exclusion;
  return !DotClosed() && !DashClosed();
}

void InstallKeyer() {
  constexpr uint16_t divisor = 1200 * kTickMicroseconds / 1000;
  static_assert(divisor == kKeyerDivisor);
  Host().WriteModemControl(KeyerPort(), kLineRts);
  // The tick runs already (the platform's own handler, and the keyboard
  // paddle's operator, which reads the keyer's state), so the keyer is set
  // at rest on the tick's side, like the queue and the counters.
  RequestKeyer(KeyerRequest::Install, {KeyerPort()});
}

void RemoveKeyer() { RequestKeyer(KeyerRequest::Remove, {}); }

namespace {

void Install(uint16_t base) REQUIRES(tickExcluded) {
  portBase = base;
  ResetKeyerMachine();
  ResetEventQueue();
  // Installing twice must not make the keyer its own previous handler,
  // which would chain into itself for ever.
  if (Host().GetTimerHandler() != &KeyerInterrupt) {
    previousHandler = Host().GetTimerHandler();
  }
  Host().SetTimerHandler(&KeyerInterrupt);
  Host().SetTimerDivisor(kKeyerDivisor);
  ResetTickCount();
  chainCounter = 0;
}

void Remove() REQUIRES(tickExcluded) {
  if (previousHandler == nullptr) return;  // never installed
  Host().SetTimerDivisor(kStandardDivisor);
  Host().SetTimerHandler(previousHandler);
  Host().AcknowledgeInterrupt();
  previousHandler = nullptr;
  // The program may end in the middle of an element; a transmitter must
  // not stay keyed after it.
  if (Host().ReadModemControl(portBase) & kLineDtr) SetKeyingLine(false);
}

}  // namespace

void RequestKeyer(KeyerRequest code, std::initializer_list<int32_t> values) {
  TickRequest request;
  request.code = static_cast<uint8_t>(code);
  int i = 0;
  for (int32_t value : values) {
    if (i < 4) request.values[i++] = value;
  }
  Host().RequestTick(&ApplyKeyerRequest, request);
}

void ApplyKeyerRequest(const TickRequest& request) {
  const int32_t* v = request.values;
  switch (static_cast<KeyerRequest>(request.code)) {
    case KeyerRequest::Settings:
      TakeKeyerSettings(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                        static_cast<uint16_t>(v[2]), static_cast<uint16_t>(v[3]));
      break;
    case KeyerRequest::Mode:
      TakeKeyerMode(KeyerModeFromNumber(v[0]));
      break;
    case KeyerRequest::Wiring:
      TakeKeyerWiring(v[0] != 0, v[1] != 0);
      break;
    case KeyerRequest::Install:
      Install(static_cast<uint16_t>(v[0]));
      break;
    case KeyerRequest::Remove:
      Remove();
      break;
  }
}

void KeyerInterrupt() {
  KeyerTick();
  if (++chainCounter < kChainEvery) {
    Host().AcknowledgeInterrupt();
    return;
  }
  // The previous handler keeps the time of day at its own rate and
  // acknowledges this tick itself.
  chainCounter = 0;
  Host().ChainToPrevious(previousHandler);
}

uint16_t ChainCounter() {
  TickExclusion exclusion;
  return chainCounter;
}

}  // namespace paxmere
