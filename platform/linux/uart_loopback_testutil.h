// A paddle and a transmitter wired, for tests, to a 16550 UART in its
// internal loopback: OUT1 drives RI (the dot contact), OUT2 drives DCD
// (the dash contact), and the DTR and RTS that the program under test
// writes come back as DSR and CTS. A contact closed reads as its line
// cleared, as on a real paddle. So a test drives the whole path through
// the kernel's driver without any wiring. There is one such UART: every
// test that uses it carries the CTest resource lock uart_loopback, so
// that they run one at a time, and a lock file keeps other builds' tests
// out.

#ifndef PAXMERE_PLATFORM_LINUX_UART_LOOPBACK_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_UART_LOOPBACK_TESTUTIL_H_

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace paxmere {

class UartLoopback {
 public:
  static constexpr const char* kDevice = "/dev/ttyS0";

  // A change of the keying line (DSR), at a monotonic time, and how long
  // before it the line was read last: the change came in that time.
  struct Edge {
    int64_t ns;
    bool on;
    int64_t sinceReadNs = 0;
  };

  UartLoopback() = default;
  ~UartLoopback();  // Puts the lines and the mode back as found.
  UartLoopback(const UartLoopback&) = delete;
  UartLoopback& operator=(const UartLoopback&) = delete;

  // Opens the device, puts it in loopback with both contacts open, and
  // checks that loopback works. False with the reason a test skips for.
  bool Open(std::string* whyNot);

  void SetContacts(bool dotClosed, bool dashClosed);
  // Hangs the device up as a pulled USB adapter does; this side reopens.
  void Unplug();
  // The lines as TIOCMGET shows them to this side.
  int Lines() const;

  // The keying line and its changes, from a sampler of its own.
  bool KeyingLine() const { return keying_.load(); }
  std::vector<Edge> Edges() const;
  // Waits until the keying line is on (or off); false after timeoutMs.
  bool AwaitKeying(bool on, int timeoutMs) const;
  // Reads the keying line itself every pollNs until it is on (or off),
  // for delays finer than the sampler sees: the moment it was read so, or
  // -1 after timeoutNs.
  int64_t WhenKeying(bool on, int64_t timeoutNs, int64_t pollNs) const;

  // Keys pattern ("." and "-", " " for a pause of one letter gap) as a
  // careful operator: each element's contact is held closed until the
  // keyer has started that element, then released, and the operator waits
  // for the element to end. letterGapMs of silence follow the pattern.
  // False if the keyer did not answer within a second.
  bool Key(const std::string& pattern, int letterGapMs);

  // The longest an operator of Key has taken, since the loopback was
  // opened, to let go of a contact once its element had begun: on a busy
  // machine it may still hold one as the element ends, which keys it
  // again.
  int64_t slowestLetGoNs() const { return slowestLetGo_.load(); }

 private:
  void Sample();
  void Restore();

  // Replaced by Unplug while the sampler reads it.
  std::atomic<int> fd_{-1};
  int lockFd_ = -1;
  int originalLines_ = 0;
  termios originalTermios_{};
  std::atomic<bool> keying_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> slowestLetGo_{0};
  mutable std::mutex edgesMu_;
  std::vector<Edge> edges_;
  std::thread sampler_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_UART_LOOPBACK_TESTUTIL_H_
