// Binds the keyer to the machine: the paddle on a serial port's modem
// status lines, the keying line on DTR, the timer's tick handler with its
// chaining to the previous handler, and the connection test. Start-up and
// the exit procedure call it; the tick step calls the contact readers.

#ifndef PAXMERE_KEYER_KEYER_PORT_H_
#define PAXMERE_KEYER_KEYER_PORT_H_

#include <cstdint>

namespace paxmere {

inline constexpr uint16_t kFirstPort = 0x300;
inline constexpr uint16_t kSecondPort = 0x200;
inline constexpr uint16_t kKeyerDivisor = 4096;

// Contact states after the inverted swap; a closed contact reads bit 0.
bool DotClosed();
bool DashClosed();
// Sets or clears DTR, leaving the other control bits as they were.
void SetKeyingLine(bool on);

void SetKeyerPort(uint16_t base);
uint16_t KeyerPort();
// Connection normal, memory enabled, first port.
void SetKeyerDefaults();
// The two wiring options the foreground toggles.
enum class KeyerOption : uint8_t { Inverted = 0, Memory = 1 };
// Flips the option; a value that is neither of the two changes nothing.
void ToggleKeyerOption(KeyerOption option);
void ToggleInverted();
void ToggleMemory();

// Raises the supply, waits 500 ms, and expects both contacts open.
bool KeyerConnected();
void InstallKeyer();
void RemoveKeyer();

// The handler installed on the timer; exposed for tests.
void KeyerInterrupt();
uint16_t ChainCounter();

}  // namespace paxmere

#endif  // PAXMERE_KEYER_KEYER_PORT_H_
