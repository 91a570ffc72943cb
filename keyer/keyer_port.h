// Binds the keyer to the machine: the paddle on a serial port's modem
// status lines, the keying line on DTR, the timer's tick handler with its
// chaining to the previous handler, and the connection test. Start-up and
// the exit procedure call it; the tick step calls the contact readers.

#ifndef PAXMERE_KEYER_KEYER_PORT_H_
#define PAXMERE_KEYER_KEYER_PORT_H_

#include <cstdint>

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

// The handler installed on the timer; exposed for tests.
void KeyerInterrupt() REQUIRES(tickExcluded);
uint16_t ChainCounter() EXCLUDES(tickExcluded);

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_PORT_H_
