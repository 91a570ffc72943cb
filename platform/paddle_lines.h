// Which two modem status lines a paddle's contacts are wired to. The
// keyer reads its dot contact on RI and its dash contact on DCD; adapters
// that bring out only some lines put the contacts on others, so the
// platform takes the two lines the user names (--lines=DOT,DASH) and shows
// them to the keyer in RI's and DCD's places. The Linux platform and the
// simulated one hold a choice; the programs' options parse it.

#ifndef PAXMERE_PLATFORM_PADDLE_LINES_H_
#define PAXMERE_PLATFORM_PADDLE_LINES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/modem_lines.h"

namespace paxmere {

struct PaddleLines {
  uint8_t dot = kLineRi;
  uint8_t dash = kLineDcd;
  bool operator==(const PaddleLines&) const = default;
};

// Reads "DOT,DASH", two different line names in either case, as
// --lines=RI,DCD gives them. False with a message for the user otherwise.
bool ParsePaddleLines(std::string_view text, PaddleLines* lines,
                      std::string* error);
// "RI,DCD" for the default choice.
std::string PaddleLinesText(PaddleLines lines);

// The status register as the keyer reads it: the dot line's state in RI's
// bit, the dash line's in DCD's; DSR and CTS as they are.
uint8_t StatusForKeyer(uint8_t status, PaddleLines lines);

// The lines the keyer reads the contacts on, both set while the contacts
// are open: what a paddle without wires of its own (the keyboard, a MIDI
// input, the typed-letter operator) reads at rest, supplied from RTS.
inline constexpr uint8_t kKeyerLines = kLineRi | kLineDcd;
// The keyer's lines that closed contacts pull low: RI for the dot, DCD for
// the dash.
inline uint8_t ClosedKeyerLines(bool dotClosed, bool dashClosed) {
  return static_cast<uint8_t>((dotClosed ? kLineRi : 0) |
                              (dashClosed ? kLineDcd : 0));
}

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_PADDLE_LINES_H_
