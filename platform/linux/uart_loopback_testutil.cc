#include "platform/linux/uart_loopback_testutil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/realtime.h"

// Not every libc exports the 8250's extra modem control bits.
#ifndef TIOCM_OUT1
#define TIOCM_OUT1 0x2000
#endif
#ifndef TIOCM_OUT2
#define TIOCM_OUT2 0x4000
#endif
#ifndef TIOCM_LOOP
#define TIOCM_LOOP 0x8000
#endif

namespace paxmere {

namespace {

constexpr const char* kLockFile = "/tmp/paxmere-uart-test.lock";
constexpr int kLockWaitMs = 120000;
constexpr int kAllOutputs = TIOCM_OUT1 | TIOCM_OUT2 | TIOCM_DTR | TIOCM_RTS;

void SleepMs(double ms) {
  SleepUntilNs(MonotonicNs() + static_cast<int64_t>(ms * 1e6));
}

bool SetBits(int fd, int bits, bool on) {
  return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

}  // namespace

UartLoopback::~UartLoopback() { Restore(); }

bool UartLoopback::Open(std::string* whyNot) {
  // Tests of other builds on this machine may want the one UART too; a
  // lock file keeps them apart.
  lockFd_ = open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  int64_t lockDeadline = MonotonicNs() + kLockWaitMs * int64_t{1000000};
  while (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (MonotonicNs() > lockDeadline) {
      *whyNot = std::string(kDevice) + " stayed in use by another test";
      return false;
    }
    SleepMs(20);
  }
  fd_ = open(kDevice, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    *whyNot = std::string("no UART at ") + kDevice + ": " + strerror(errno);
    return false;
  }
  if (ioctl(fd_, TIOCMGET, &originalLines_) != 0 ||
      tcgetattr(fd_, &originalTermios_) != 0) {
    *whyNot = std::string(kDevice) + " has no modem lines";
    close(fd_);
    fd_ = -1;
    return false;
  }
  termios tio = originalTermios_;
  tio.c_cflag |= CLOCAL;  // or a falling DCD hangs the line up
  tcsetattr(fd_, TCSANOW, &tio);
  SetBits(fd_, TIOCM_LOOP, true);
  SetBits(fd_, kAllOutputs, false);
  // Loopback must show OUT1 on RI and OUT2 on DCD, each alone.
  const struct {
    int out, in;
  } checks[] = {{0, 0}, {TIOCM_OUT1, TIOCM_RNG}, {TIOCM_OUT2, TIOCM_CD}};
  for (const auto& check : checks) {
    SetBits(fd_, TIOCM_OUT1 | TIOCM_OUT2, false);
    if (check.out != 0) SetBits(fd_, check.out, true);
    SleepMs(1);
    int lines = Lines();
    if ((lines & (TIOCM_RNG | TIOCM_CD)) != check.in) {
      *whyNot = std::string(kDevice) + " has no working internal loopback";
      Restore();
      return false;
    }
  }
  SetContacts(false, false);
  stop_ = false;
  sampler_ = std::thread([this] { Sample(); });
  return true;
}

void UartLoopback::Restore() {
  if (sampler_.joinable()) {
    stop_ = true;
    sampler_.join();
  }
  if (fd_ >= 0) {
    ioctl(fd_, TIOCMSET, &originalLines_);
    tcsetattr(fd_, TCSANOW, &originalTermios_);
    close(fd_);
    fd_ = -1;
  }
  if (lockFd_ >= 0) {
    close(lockFd_);  // and with it the lock
    lockFd_ = -1;
  }
}

int UartLoopback::Lines() const {
  int lines = 0;
  ioctl(fd_, TIOCMGET, &lines);
  return lines;
}

void UartLoopback::SetContacts(bool dotClosed, bool dashClosed) {
  SetBits(fd_, TIOCM_OUT1, !dotClosed);
  SetBits(fd_, TIOCM_OUT2, !dashClosed);
}

void UartLoopback::Unplug() {
  ioctl(fd_, TIOCVHANGUP);
  close(fd_);
  // The hang-up shut the port down; the lines this side sets stay out.
  fd_ = open(kDevice, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void UartLoopback::Sample() {
  RequestRealtime(kSerialPriority);
  bool last = false;
  int64_t read = MonotonicNs();
  while (!stop_.load()) {
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) == 0) {
      int64_t now = MonotonicNs();
      bool on = (lines & TIOCM_DSR) != 0;
      if (on != last) {
        std::lock_guard<std::mutex> lock(edgesMu_);
        edges_.push_back({now, on, now - read});
        last = on;
        keying_ = on;
      }
      read = now;
    }
    SleepMs(0.25);
  }
}

std::vector<UartLoopback::Edge> UartLoopback::Edges() const {
  std::lock_guard<std::mutex> lock(edgesMu_);
  return edges_;
}

bool UartLoopback::AwaitKeying(bool on, int timeoutMs) const {
  int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1000000;
  while (keying_.load() != on) {
    if (MonotonicNs() > deadline) return false;
    SleepMs(0.25);
  }
  return true;
}

int64_t UartLoopback::WhenKeying(bool on, int64_t timeoutNs,
                                 int64_t pollNs) const {
  int64_t deadline = MonotonicNs() + timeoutNs;
  for (;;) {
    int64_t now = MonotonicNs();
    if (((Lines() & TIOCM_DSR) != 0) == on) return now;
    if (now > deadline) return -1;
    SleepUntilNs(now + pollNs);
  }
}

bool UartLoopback::Key(const std::string& pattern, int letterGapMs) {
  // The operator must let go within a fraction of a tick of the element's
  // start, or the keyer takes the contact for held; on a busy machine only
  // a real-time thread is sure to.
  bool keyed = true;
  std::thread hand([&] {
    RequestRealtime(kSerialPriority);
    for (char element : pattern) {
      if (element == ' ') {
        SleepMs(letterGapMs);
        continue;
      }
      SetContacts(element == '.', element == '-');
      bool started = AwaitKeying(true, 1000);
      SetContacts(false, false);
      if (started) {
        int64_t held = MonotonicNs() - Edges().back().ns;
        slowestLetGo_ = std::max(slowestLetGo_.load(), held);
      }
      if (!started || !AwaitKeying(false, 1000)) {
        keyed = false;
        return;
      }
    }
    SleepMs(letterGapMs);
  });
  hand.join();
  return keyed;
}

}  // namespace paxmere
