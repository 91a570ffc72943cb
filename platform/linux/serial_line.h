// One serial device as the keyer sees it: the modem status and modem
// control registers of an 8250 UART. Threads of its own keep the status
// current and carry control writes to the device, so that the tick, which
// reads and writes them, never waits on the device. Where reading the
// lines proves quick (a UART on the machine's own bus, not a USB adapter,
// whose every read is a transfer), the tick thread takes over the reading:
// just before each step, so that the step never sees a sample older than
// itself, even after a long rest. The Linux platform holds one per port
// and opens it on first use.

#ifndef PAXMERE_PLATFORM_LINUX_SERIAL_LINE_H_
#define PAXMERE_PLATFORM_LINUX_SERIAL_LINE_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/modem_lines.h"

namespace paxmere {

class SerialLine {
 public:
  // What a device that went away reads as: every contact open, on
  // whichever lines, so that a pulled adapter is not taken for a paddle
  // held closed.
  static constexpr uint8_t kGoneStatus = kInputLines;

  explicit SerialLine(std::string path);
  ~SerialLine();  // Closes.
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens the device and sets DTR and RTS as last written. False when it
  // cannot be opened or has no modem lines; error() says why.
  bool Open();
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Why the device could not be opened ("PATH: reason"), or why it was
  // lost while open (an adapter pulled out); empty while all is well.
  // errorNumber() is the errno behind it.
  std::string error() const;
  int errorNumber() const;
  bool lost() const { return lost_.load(); }

  // --- Never block; callable from the tick. ---

  // The lines as last seen: 0 before the device is open (nothing is
  // attached to a port that cannot be opened), kGoneStatus once it is lost.
  uint8_t status() const { return status_.load(std::memory_order_acquire); }
  // The register as last written.
  uint8_t control() const { return control_.load(std::memory_order_relaxed); }
  // DTR and RTS follow bits 0 and 1 within microseconds.
  void WriteControl(uint8_t value);

  // True once the driver's change notification (TIOCMIWAIT) has reported
  // every change the polls saw; until then, and for good once it misses
  // one, the lines are polled at a rate that makes up for it.
  bool modemWaitTrusted() const { return trusted_.load(); }
  uint64_t polls() const { return polls_.load(); }

  // --- Reading before each tick. ---

  // Offers the reading to a thread that calls ReadForTick before each
  // tick; before Open. Without it, the line's own poller reads.
  void OfferTickReads() { tickOffered_ = true; }
  // Reads the lines now, if the poller has handed the reading over. On
  // the tick thread, before the step; one caller at a time. Hands the
  // reading back when a read fails or turns slow.
  void ReadForTick();
  // Whether ReadForTick does the reading now.
  bool tickReads() const { return tickReads_.load(); }

 private:
  void PollLoop();
  // One read of the lines into status_; false when the device is gone.
  bool ReadLines(uint8_t* status);
  // Asks the writer to put DTR and RTS back when lines, as just read,
  // show them moved from outside. Never blocks: the tick calls it too.
  void CheckControl(int lines);
  // The poller's part while the tick reads: watches that it goes on.
  // False when the poller must read again.
  void WatchTickReads();
  void WaitLoop();
  void WriteLoop(uint8_t applied);
  void Apply(uint8_t from, uint8_t to);
  void Judge(uint8_t before, uint8_t after, bool signalled);
  int64_t PollInterval(uint8_t status, int64_t sinceChangeNs) const;
  void SetError(int err, const std::string& what);
  void StopWaiter();
  // Wakes the poller for a read now.
  void NudgePoller();

  std::string path_;
  int fd_ = -1;
  bool restoreClocal_ = false;

  std::atomic<uint8_t> status_{0};
  std::atomic<uint8_t> control_{0};
  std::atomic<uint32_t> writes_{0};  // the writer sleeps on it
  // A read saw DTR or RTS other than written: the writer sets both.
  std::atomic<bool> reassert_{false};
  std::atomic<uint32_t> writesSeen_{0};  // writes_ at the last read
  std::atomic<bool> stop_{false};
  std::atomic<bool> lost_{false};

  // Change notification: the waiter counts what it was told and nudges
  // the poller, which judges whether it can be relied on.
  std::atomic<uint64_t> signals_{0};
  std::atomic<bool> waiterDone_{false};
  std::atomic<bool> trusted_{false};
  bool distrusted_ = false;  // poller only
  int confirmations_ = 0;    // poller only
  std::atomic<uint64_t> polls_{0};
  bool tickOffered_ = false;
  std::atomic<bool> tickReads_{false};
  std::atomic<bool> tickReading_{false};  // a read by the tick under way
  std::atomic<bool> tickGaveUp_{false};   // for good: slow or failed
  std::mutex nudgeMu_;
  std::condition_variable nudge_;
  bool nudged_ = false;

  mutable std::mutex errorMu_;
  std::string error_;
  int errorNumber_ = 0;

  std::thread poller_, waiter_, writer_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SERIAL_LINE_H_
