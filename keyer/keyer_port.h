// Binds the keyer to the machine: the paddle on a serial port's modem
// status lines, the keying line on DTR, the timer's tick handler with its
// chaining to the previous handler, and the connection test. Start-up and
// the exit procedure call it; the tick step calls the contact readers.

#ifndef PAXMERE_KEYER_KEYER_PORT_H_
#define PAXMERE_KEYER_KEYER_PORT_H_

#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/serial_ports.h"

namespace paxmere {

inline constexpr uint16_t kKeyerDivisor = 4096;

// Contact states after the inverted swap; a closed contact reads bit 0.
bool DotClosed() REQUIRES(tickExcluded);
bool DashClosed() REQUIRES(tickExcluded);
// Sets or clears DTR, leaving the other control bits as they were.
void SetKeyingLine(bool on) REQUIRES(tickExcluded);

void SetKeyerPort(uint16_t base) EXCLUDES(tickExcluded);
uint16_t KeyerPort() EXCLUDES(tickExcluded);
// Connection normal, memory enabled, the trainer's own keyer, first port.
void SetKeyerDefaults() EXCLUDES(tickExcluded);
// The two wiring options the foreground toggles.
enum class KeyerOption : uint8_t { Inverted = 0, Memory = 1 };
// Flips the option; a value that is neither of the two changes nothing.
void ToggleKeyerOption(KeyerOption option);
void ToggleInverted();
void ToggleMemory();

// Raises the supply, waits 500 ms, and expects both contacts open.
bool KeyerConnected() EXCLUDES(tickExcluded);
void InstallKeyer() EXCLUDES(tickExcluded);
void RemoveKeyer() EXCLUDES(tickExcluded);

// What the foreground asks of the tick step, through
// Platform::RequestTick: the values of each, in order, and what
// ApplyKeyerRequest makes of them on the tick's side.
enum class KeyerRequest : uint8_t {
  Settings = 1,  // dotTicks, dashTicks, spaceTicks, pitch
  Mode = 2,      // the KeyerMode chosen
  Wiring = 3,    // inverted, memory
  Install = 4,   // portBase: the keyer at rest, its handler installed
  Remove = 5,    // the previous handler back, the keying line off
};
void RequestKeyer(KeyerRequest code, std::initializer_list<int32_t> values)
    EXCLUDES(tickExcluded);
// A request's change; for the platforms that take requests themselves.
void ApplyKeyerRequest(const TickRequest& request) REQUIRES(tickExcluded);

// The handler installed on the timer; exposed for tests.
void KeyerInterrupt() REQUIRES(tickExcluded);
uint16_t ChainCounter() EXCLUDES(tickExcluded);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_PORT_H_
