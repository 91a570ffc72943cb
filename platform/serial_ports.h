// The two serial ports the seam knows, by the base address of their
// registers, which is how the keyer names the port it works (the
// trainer's second argument picks it). Every platform keeps the registers
// of both; any base but the second's is the first port.

#ifndef PAXMERE_PLATFORM_SERIAL_PORTS_H_
#define PAXMERE_PLATFORM_SERIAL_PORTS_H_

#include <cstdint>

namespace paxmere {

inline constexpr uint16_t kFirstPort = 0x300;
inline constexpr uint16_t kSecondPort = 0x200;

// 0 for the first port, 1 for the second: where a platform keeps its
// registers.
inline int PortIndex(uint16_t portBase) {
  return portBase == kSecondPort ? 1 : 0;
}

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SERIAL_PORTS_H_
