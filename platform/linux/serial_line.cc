#include "platform/linux/serial_line.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

// Poll intervals. While a contact is closed, or shortly after a change, the
// user is keying and the lines are read every millisecond. At rest they are
// read less often: a closing contact is then seen at most kIdlePollNs late,
// a delay the ear does not notice at the start of a letter. Once the
// driver's change notification has proven itself it wakes the poller at
// every change, and the idle polls only guard against it going quiet.
constexpr int64_t kActivePollNs = 1000000;
constexpr int64_t kIdlePollNs = 10000000;
constexpr int64_t kTrustedIdlePollNs = 100000000;
constexpr int64_t kActiveAfterChangeNs = 1000000000;
// Changes the notification must report before the polls slow down.
constexpr int kConfirmationsToTrust = 3;
// More notifications than this in a second is a driver that returns at
// once without a change; it would spin a core, so it is given up.
constexpr int kMaxSignalsPerSecond = 5000;

// Reads quicker than kQuickReadNs, each of the last kQuickReadsToHandOver,
// let the tick thread do the reading, which delays each step by one read;
// one slower than kSlowReadNs there gives it back to the poller for good.
// While the tick reads, the poller looks every kWatchNs that it still
// does (the tick stops before the line closes, and may not have started
// when it opens).
constexpr int64_t kQuickReadNs = 250000;
constexpr int kQuickReadsToHandOver = 16;
constexpr int64_t kSlowReadNs = 1000000;
constexpr int64_t kWatchNs = 100000000;

constexpr int kWatchedLines = TIOCM_RNG | TIOCM_CD | TIOCM_DSR | TIOCM_CTS;

// The waiter blocks in TIOCMIWAIT, which only a signal interrupts.
int WakeSignal() { return SIGRTMIN + 3; }

void OnWakeSignal(int) {}

void InstallWakeHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = OnWakeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the ioctl must return EINTR
    sigaction(WakeSignal(), &action, nullptr);
  });
}

uint8_t StatusFromLines(int lines) {
  uint8_t status = 0;
  if (lines & TIOCM_CTS) status |= kLineCts;
  if (lines & TIOCM_DSR) status |= kLineDsr;
  if (lines & TIOCM_RNG) status |= kLineRi;
  if (lines & TIOCM_CD) status |= kLineDcd;
  return status;
}

constexpr int kControlLines = TIOCM_DTR | TIOCM_RTS;

int LinesFromControl(uint8_t control) {
  int lines = 0;
  if (control & kLineDtr) lines |= TIOCM_DTR;
  if (control & kLineRts) lines |= TIOCM_RTS;
  return lines;
}

}  // namespace

SerialLine::SerialLine(std::string path) : path_(std::move(path)) {}

SerialLine::~SerialLine() { Close(); }

std::string SerialLine::error() const {
  std::lock_guard<std::mutex> lock(errorMu_);
  return error_;
}

int SerialLine::errorNumber() const {
  std::lock_guard<std::mutex> lock(errorMu_);
  return errorNumber_;
}

void SerialLine::SetError(int err, const std::string& what) {
  std::lock_guard<std::mutex> lock(errorMu_);
  errorNumber_ = err;
  error_ = what;
}

bool SerialLine::Open() {
  if (isOpen()) return true;
  // O_NONBLOCK: do not wait for a carrier that a paddle never raises.
  int fd = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    SetError(err, path_ + ": " + std::strerror(err));
    return false;
  }
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) {
    int err = errno;
    SetError(err, path_ + ": not a serial port (" + std::strerror(err) + ")");
    close(fd);
    return false;
  }
  // Without CLOCAL the driver hangs the line up whenever DCD drops, which
  // here is every time the dash contact closes.
  termios tio;
  if (tcgetattr(fd, &tio) == 0 && (tio.c_cflag & CLOCAL) == 0) {
    tio.c_cflag |= CLOCAL;
    restoreClocal_ = tcsetattr(fd, TCSANOW, &tio) == 0;
  }
  fd_ = fd;
  // Opening raised DTR and RTS; put them back as last written before a
  // transmitter on DTR notices.
  uint8_t initial = control();
  Apply(initial ^ (kLineDtr | kLineRts), initial);
  status_.store(StatusFromLines(lines), std::memory_order_release);
  stop_ = false;
  waiterDone_ = false;
  tickReads_ = false;
  tickGaveUp_ = false;
  InstallWakeHandler();
  writer_ = std::thread([this, initial] { WriteLoop(initial); });
  poller_ = std::thread([this] { PollLoop(); });
  waiter_ = std::thread([this] { WaitLoop(); });
  return true;
}

void SerialLine::StopWaiter() {
  // A signal sent just before the waiter enters the ioctl is lost, so send
  // until it has gone.
  while (!waiterDone_.load()) {
    pthread_kill(waiter_.native_handle(), WakeSignal());
    SleepUntilNs(MonotonicNs() + 1000000);
  }
  waiter_.join();
}

void SerialLine::NudgePoller() {
  {
    std::lock_guard<std::mutex> lock(nudgeMu_);
    nudged_ = true;
  }
  nudge_.notify_one();
}

void SerialLine::Close() {
  if (!isOpen()) return;
  stop_ = true;
  // Take the reading back from the tick, and let a read under way end
  // before the device goes.
  tickReads_ = false;
  while (tickReading_.load()) SleepUntilNs(MonotonicNs() + 100000);
  writes_.fetch_add(1);
  WakeAll(writes_);
  NudgePoller();
  StopWaiter();
  poller_.join();
  writer_.join();
  if (restoreClocal_) {
    termios tio;
    if (tcgetattr(fd_, &tio) == 0) {
      tio.c_cflag &= ~CLOCAL;
      tcsetattr(fd_, TCSANOW, &tio);
    }
    restoreClocal_ = false;
  }
  close(fd_);
  fd_ = -1;
}

void SerialLine::WriteControl(uint8_t value) {
  control_.store(value, std::memory_order_relaxed);
  writes_.fetch_add(1, std::memory_order_release);
  WakeAll(writes_);
}

void SerialLine::Apply(uint8_t from, uint8_t to) {
  int changed = LinesFromControl(from ^ to);
  int raise = LinesFromControl(to) & changed;
  int lower = changed & ~raise;
  // Errors are left alone: a lost device is noticed by the poller.
  if (raise != 0) ioctl(fd_, TIOCMBIS, &raise);
  if (lower != 0) ioctl(fd_, TIOCMBIC, &lower);
}

void SerialLine::WriteLoop(uint8_t applied) {
  RequestRealtime(kSerialPriority);
  for (;;) {
    // Read the counter before the value: a write after this point moves
    // the counter, and the wait below returns at once.
    uint32_t seen = writes_.load(std::memory_order_acquire);
    if (stop_.load()) return;
    uint8_t wanted = control();
    if (reassert_.exchange(false)) {
      // Someone else moved the lines (another program that opened the
      // port raises DTR, which would key the transmitter): both are put
      // back as written.
      applied = static_cast<uint8_t>(~wanted);
    }
    if (wanted != applied) {
      Apply(applied, wanted);
      applied = wanted;
    }
    WaitWhileEqual(writes_, seen);
  }
}

void SerialLine::WaitLoop() {
  int64_t windowStart = MonotonicNs();
  int inWindow = 0;
  while (!stop_.load()) {
    if (ioctl(fd_, TIOCMIWAIT, kWatchedLines) == 0) {
      signals_.fetch_add(1);
      NudgePoller();
      int64_t now = MonotonicNs();
      if (now - windowStart >= 1000000000) {
        windowStart = now;
        inWindow = 0;
      }
      if (++inWindow > kMaxSignalsPerSecond) break;
      continue;
    }
    // EINTR is Close asking; anything else is a driver without the
    // notification (the polls then do it all) or a device gone.
    if (errno != EINTR) break;
  }
  waiterDone_ = true;
}

void SerialLine::Judge(uint8_t before, uint8_t after, bool signalled) {
  // An 8250 reports RI only as it falls (trailing edge); every change of
  // the other lines is reported.
  uint8_t changed = before ^ after;
  bool reportable = (changed & (kLineDcd | kLineDsr | kLineCts)) != 0 ||
                    ((before & kLineRi) != 0 && (after & kLineRi) == 0);
  if (!reportable || distrusted_) return;
  if (!signalled) {
    distrusted_ = true;
    trusted_ = false;
  } else if (++confirmations_ >= kConfirmationsToTrust) {
    trusted_ = true;
  }
}

int64_t SerialLine::PollInterval(uint8_t status, int64_t sinceChangeNs) const {
  bool contactClosed = (status & (kLineRi | kLineDcd)) != (kLineRi | kLineDcd);
  if (contactClosed || sinceChangeNs < kActiveAfterChangeNs) {
    return kActivePollNs;
  }
  bool notified = trusted_.load() && !waiterDone_.load();
  return notified ? kTrustedIdlePollNs : kIdlePollNs;
}

void SerialLine::CheckControl(int lines) {
  // A line that differs from what was last written, and not just written
  // for the writer to apply, has been moved from outside.
  uint32_t writes = writes_.load(std::memory_order_acquire);
  uint32_t seen = writesSeen_.exchange(writes, std::memory_order_relaxed);
  if (writes != seen) return;
  if ((lines & kControlLines) == LinesFromControl(control())) return;
  reassert_.store(true);
  writes_.fetch_add(1, std::memory_order_release);
  WakeAll(writes_);
}

bool SerialLine::ReadLines(uint8_t* status) {
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) != 0) {
    int err = errno;
    SetError(err, path_ + " went away: " + std::strerror(err));
    status_.store(kGoneStatus, std::memory_order_release);
    lost_ = true;
    return false;
  }
  polls_.fetch_add(1, std::memory_order_relaxed);
  CheckControl(lines);
  *status = StatusFromLines(lines);
  status_.store(*status, std::memory_order_release);
  return true;
}

void SerialLine::ReadForTick() {
  if (!tickReads_.load()) return;
  // Close clears tickReads_ and then waits while tickReading_ is set, so a
  // read that sees tickReads_ after setting tickReading_ has the device.
  tickReading_.store(true);
  if (tickReads_.load()) {
    int64_t before = MonotonicNs();
    int lines = 0;
    bool read = ioctl(fd_, TIOCMGET, &lines) == 0;
    if (read) {
      status_.store(StatusFromLines(lines), std::memory_order_release);
      polls_.fetch_add(1, std::memory_order_relaxed);
      CheckControl(lines);
    }
    if (!read || MonotonicNs() - before > kSlowReadNs) {
      // The poller finds out what became of the device, at its own pace.
      tickGaveUp_ = true;
      tickReads_ = false;
    }
  }
  tickReading_.store(false);
}

void SerialLine::WatchTickReads() {
  uint64_t seen = polls_.load();
  int64_t judgeAt = MonotonicNs() + kWatchNs;
  while (!stop_.load() && tickReads_.load()) {
    {
      std::unique_lock<std::mutex> lock(nudgeMu_);
      nudge_.wait_for(lock, std::chrono::nanoseconds(judgeAt - MonotonicNs()),
                      [this] { return nudged_; });
      nudged_ = false;
    }
    if (MonotonicNs() < judgeAt) continue;
    uint64_t now = polls_.load();
    if (now == seen) tickReads_ = false;  // no tick has read since
    seen = now;
    judgeAt += kWatchNs;
  }
}

void SerialLine::PollLoop() {
  RequestRealtime(kSerialPriority);
  uint8_t status = this->status();
  int64_t lastChange = MonotonicNs();
  uint64_t signalsSeen = signals_.load();
  int quickReads = 0;
  while (!stop_.load()) {
    if (tickReads_.load()) {
      WatchTickReads();
      // Back to polling, from what the tick saw last.
      status = this->status();
      lastChange = MonotonicNs();
      signalsSeen = signals_.load();
      quickReads = 0;
      continue;
    }
    int64_t interval = PollInterval(status, MonotonicNs() - lastChange);
    {
      std::unique_lock<std::mutex> lock(nudgeMu_);
      nudge_.wait_for(lock, std::chrono::nanoseconds(interval),
                      [this] { return nudged_; });
      nudged_ = false;
    }
    if (stop_.load()) return;
    int64_t before = MonotonicNs();
    uint8_t now;
    if (!ReadLines(&now)) return;
    quickReads = MonotonicNs() - before <= kQuickReadNs ? quickReads + 1 : 0;
    uint64_t signals = signals_.load();
    if (now != status) {
      lastChange = MonotonicNs();
      Judge(status, now, signals != signalsSeen);
    }
    signalsSeen = signals;
    status = now;
    if (tickOffered_ && !tickGaveUp_.load() &&
        quickReads >= kQuickReadsToHandOver) {
      tickReads_ = true;
    }
  }
}

}  // namespace paxmere
