#include "tester/keycheck.h"

#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "platform/modem_lines.h"
#include "platform/platform.h"
#include "platform/serial_ports.h"
#include "runtime/dos_services.h"

namespace paxmere {

namespace {

// Always the first port, always the normal wiring: dot on RI, dash on DCD.
constexpr uint16_t kPort = kFirstPort;
// RTS on, the contacts' supply; DTR and every other line off.
constexpr uint8_t kSupply = kLineRts;

bool DotClosed() { return (Host().ReadModemStatus(kPort) & kLineRi) == 0; }
bool DashClosed() { return (Host().ReadModemStatus(kPort) & kLineDcd) == 0; }

// The contact states as last shown.
bool dotShown = false;
bool dashShown = false;

bool ContactsChanged() {
  return DotClosed() != dotShown || DashClosed() != dashShown;
}

void Show() {
  // Each contact is read once, so that what is shown is what is recorded.
  dotShown = DotClosed();
  dashShown = DashClosed();
  GotoColRow(1, 20);
  Write(dotShown ? "Dot" : "   ");
  GotoColRow(5, 20);
  Write(dashShown ? "Dash" : "    ");
  GotoColRow(1, 24);
  Write("Hit any key to exit");
}

}  // namespace

void KeycheckMain() {
  ClearWindow();
  Host().WriteModemControl(kPort, kSupply);
  Show();
  // The contacts are looked at once a tick, as often as the keyer samples
  // them, and the screen is touched only when they change. Ctrl-C, which
  // the terminal keeps from the keystrokes, ends the test as well.
  do {
    if (ContactsChanged()) Show();
    Host().WaitUntil(
        [] { return ContactsChanged() || KeyPressed() || Host().BreakFlag(); });
  } while (!KeyPressed() && !Host().BreakFlag());
  EndProgram(0);
}

}  // namespace paxmere
