#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/linux/lateness_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/serial_line.h"
#include "platform/linux/tick_clock.h"
#include "platform/linux/uart_loopback_testutil.h"

namespace paxmere {
namespace {

constexpr uint8_t kContacts = kLineRi | kLineDcd;

// Tests the condition before the clock, so it runs at least once even with a timeout of 0, then
// again about every 200 microseconds.
bool Eventually(const std::function<bool()>& condition, int timeoutMs = 200) {
  int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1000000;
  while (!condition()) {
    if (MonotonicNs() > deadline) return false;
    SleepUntilNs(MonotonicNs() + 200000);
  }
  return true;
}

class SerialLineUartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    // A skip in SetUp keeps the test body from running, so a machine without the loopback reports
    // no failure.
    if (!uart_.Open(&whyNot)) GTEST_SKIP() << whyNot;
  }

  UartLoopback uart_;
};

TEST_F(SerialLineUartTest, StatusShowsEachContactAsItsLineCleared) {
  SerialLine line(UartLoopback::kDevice);
  ASSERT_TRUE(line.Open()) << line.error();
  // A closed contact clears its bit: dot alone takes kRi out of 0xC0 and leaves 0x80, dash alone
  // takes out kDcd and leaves 0x40.
  struct Case {
    bool dot, dash;
    uint8_t status;
  };
  // Twice round, so that every change is seen in both directions, the
  // rising RI (which an 8250 does not report) included.
  const Case cases[] = {{false, false, 0xC0}, {true, false, 0x80},
                        {false, false, 0xC0}, {false, true, 0x40},
                        {true, true, 0x00},   {false, true, 0x40},
                        {true, false, 0x80},  {false, false, 0xC0}};
  for (const Case& c : cases) {
    uart_.SetContacts(c.dot, c.dash);
    EXPECT_TRUE(Eventually([&] {
      return (line.status() & kContacts) == c.status;
    })) << "dot "
        << c.dot << " dash " << c.dash << ": status " << int(line.status());
  }
}

TEST_F(SerialLineUartTest, ControlDrivesDtrAndRtsOnly) {
  SerialLine line(UartLoopback::kDevice);
  ASSERT_TRUE(line.Open()) << line.error();
  const int kOthers = 0x2000 | 0x4000 | 0x8000;  // OUT1, OUT2, LOOP
  int others = uart_.Lines() & kOthers;
  for (uint8_t value : {0x01, 0x03, 0x02, 0x00, 0x03, 0x00}) {
    line.WriteControl(value);
    EXPECT_EQ(line.control(), value);
    bool dtr = value & kLineDtr, rts = value & kLineRts;
    EXPECT_TRUE(Eventually([&] {
      int lines = uart_.Lines();
      return ((lines & TIOCM_DSR) != 0) == dtr &&
             ((lines & TIOCM_CTS) != 0) == rts;
    })) << "control "
        << int(value);
    EXPECT_EQ(uart_.Lines() & kOthers, others) << "control " << int(value);
  }
}

TEST_F(SerialLineUartTest, OpeningDoesNotKeyTheTransmitter) {
  // Opening a port raises DTR; the line must put it back at once.
  SerialLine line(UartLoopback::kDevice);
  line.WriteControl(kLineRts);
  ASSERT_TRUE(line.Open()) << line.error();
  EXPECT_TRUE(Eventually([&] {
    int lines = uart_.Lines();
    return (lines & TIOCM_DSR) == 0 && (lines & TIOCM_CTS) != 0;
  }));
}

TEST_F(SerialLineUartTest, ALineMovedFromOutsideIsPutBack) {
  SerialLine line(UartLoopback::kDevice);
  line.WriteControl(kLineRts);
  ASSERT_TRUE(line.Open()) << line.error();
  auto asWritten = [&] {
    int lines = uart_.Lines();
    return (lines & TIOCM_DSR) == 0 && (lines & TIOCM_CTS) != 0;
  };
  ASSERT_TRUE(Eventually(asWritten));
  // Another program raises DTR, which would key the transmitter, and
  // drops RTS, which would open both contacts.
  int other = open(UartLoopback::kDevice, O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  int dtr = TIOCM_DTR, rts = TIOCM_RTS;
  ASSERT_EQ(ioctl(other, TIOCMBIS, &dtr), 0);
  ASSERT_EQ(ioctl(other, TIOCMBIC, &rts), 0);
  EXPECT_TRUE(Eventually(asWritten, 500));
  close(other);
}

TEST_F(SerialLineUartTest, AnUnpluggedAdapterReadsAsContactsOpen) {
  SerialLine line(UartLoopback::kDevice);
  ASSERT_TRUE(line.Open()) << line.error();
  uart_.SetContacts(true, true);  // as if the paddle were squeezed
  ASSERT_TRUE(Eventually([&] { return (line.status() & kContacts) == 0; }));
  uart_.Unplug();
  EXPECT_TRUE(Eventually([&] { return line.lost(); }, 500));
  EXPECT_EQ(line.status(), SerialLine::kGoneStatus);
  EXPECT_NE(line.error().find("went away"), std::string::npos) << line.error();
  line.WriteControl(kLineDtr);  // harmless now
  line.Close();
}

// A stand-in for the tick thread: ReadForTick every tick period until
// stopped. It runs at normal priority, so a busy machine may hold it up.
class TickReader {
 public:
  explicit TickReader(SerialLine* line)
      : thread_([this, line] {
          int64_t next = MonotonicNs();
          while (!stop_.load()) {
            next += TickClock::kPeriodNs;
            SleepUntilNs(next);
            int64_t began = MonotonicNs();
            line->ReadForTick();
            lastRead_ = began;
          }
        }) {}
  ~TickReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // When the latest read that has ended began, on the monotonic clock.
  int64_t lastRead() const { return lastRead_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> lastRead_{0};
  std::thread thread_;
};

TEST_F(SerialLineUartTest, TheTickTakesOverTheReadingAndGivesItBack) {
  RunOnTime([&](Lateness* lateness) {
    SerialLine line(UartLoopback::kDevice);
    line.OfferTickReads();
    ASSERT_TRUE(line.Open()) << line.error();
    auto follows = [&](bool dot, bool dash) {
      uart_.SetContacts(dot, dash);
      uint8_t status = (dot ? 0 : kLineRi) | (dash ? 0 : kLineDcd);
      return Eventually([&] { return (line.status() & kContacts) == status; });
    };
    EXPECT_FALSE(line.tickReads()) << "nothing reads before each tick yet";
    EXPECT_TRUE(follows(true, false)) << "the poller reads";
    {
      TickReader tick(&line);
      EXPECT_TRUE(Eventually([&] { return line.tickReads(); }, 2000));
      // Read before each tick, a change is seen within one period: by a
      // read begun after it, which a reader held up has not made.
      for (bool dot : {false, true, false}) {
        uart_.SetContacts(dot, !dot);
        int64_t changed = MonotonicNs();
        SleepUntilNs(changed + 5000000);
        uint8_t status = line.status() & kContacts;
        if (tick.lastRead() < changed) {
          lateness->Note("the tick's stand-in read nothing for " +
                         std::to_string((MonotonicNs() - changed) / 1000000) +
                         " ms");
          continue;
        }
        EXPECT_EQ(status, dot ? kLineDcd : kLineRi);
      }
    }
    // The tick has stopped: the poller reads again.
    EXPECT_TRUE(Eventually([&] { return !line.tickReads(); }, 500));
    EXPECT_TRUE(follows(false, false));
    // And closing while the tick reads leaves no read behind.
    TickReader tick(&line);
    EXPECT_TRUE(Eventually([&] { return line.tickReads(); }, 2000));
    line.Close();
    EXPECT_FALSE(line.tickReads());
  });
}

}  // namespace
}  // namespace paxmere
