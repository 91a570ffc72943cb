// The modem lines of a serial port as the seam speaks of them: the bits of
// an 8250 UART's modem status register (the input lines, which a paddle's
// contacts pull low) and of its modem control register (the output lines:
// DTR keys the transmitter, RTS supplies the contacts), and the input
// lines' names as the user gives them (--lines). The platforms, the keyer
// and the paddle tester read and write the registers in these bits; the
// browser's page takes the same bits from the web build, which reads them
// here (platform/web/CMakeLists.txt).

#ifndef PAXMERE_PLATFORM_MODEM_LINES_H_
#define PAXMERE_PLATFORM_MODEM_LINES_H_

#include <cstdint>

namespace paxmere {

// The modem status register's input lines, each set while asserted.
inline constexpr uint8_t kLineCts = 0x10;
inline constexpr uint8_t kLineDsr = 0x20;
inline constexpr uint8_t kLineRi = 0x40;
inline constexpr uint8_t kLineDcd = 0x80;
inline constexpr uint8_t kInputLines = kLineCts | kLineDsr | kLineRi | kLineDcd;
// The input lines in the order the user is told of them.
inline constexpr uint8_t kInputLineOrder[] = {kLineRi, kLineDcd, kLineDsr,
                                              kLineCts};

// The modem control register's output lines, each set to assert it; no
// other bit of the register is ever written.
inline constexpr uint8_t kLineDtr = 0x01;
inline constexpr uint8_t kLineRts = 0x02;

// "RI", "DCD", "DSR" or "CTS" (an input line's bit); nullptr for anything
// else.
const char* LineName(uint8_t line);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_MODEM_LINES_H_
