// paxmere and keycheck on a UART in loopback: the paddle's contacts come
// in through the kernel's driver, the keying line goes out through it, and
// the programs run as a user runs them.

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/practice/keying_stretches_testutil.h"
#include "base/tick.h"
#include "files/scratch_dir_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/tick_clock.h"
#include "platform/linux/uart_loopback_testutil.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

constexpr double kTickMs = kTickMicroseconds / 1000.0;

std::vector<double> MeasuredStretchesMs(
    const std::vector<UartLoopback::Edge>& edges, size_t from) {
  std::vector<double> ms;
  for (size_t i = from + 1; i < edges.size(); ++i) {
    ms.push_back((edges[i].ns - edges[i - 1].ns) / 1e6);
  }
  return ms;
}

class ProgramsUartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    if (!uart_.Open(&whyNot)) GTEST_SKIP() << whyNot;
  }

  bool LineUp(int line) { return (uart_.Lines() & line) != 0; }

  UartLoopback uart_;
  ScratchDir dir_;
};

TEST_F(ProgramsUartTest, PaxmereIsKeyedThroughTheDriver) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  RunOnTime([&](Lateness* lateness) {
    ScratchDir dir;
    TmuxProgram run;
    size_t before = uart_.Edges().size();
    // Its report at the end tells how its tick kept time.
    ASSERT_TRUE(run.Start({"sh", "-c",
                           BuiltProgram("paxmere") +
                               " --paddle=serial --com1=" +
                               UartLoopback::kDevice +
                               " --audio=none --verbose TRAIN 2>err"},
                          dir.path()));
    ASSERT_TRUE(run.WaitFor("Key anything", 10000));
    CpuWaitWatch watch(run.Processes());
    EXPECT_TRUE(LineUp(TIOCM_CTS)) << "RTS supplies the contacts";
    EXPECT_FALSE(LineUp(TIOCM_DSR)) << "the transmitter is not keyed";
    // Opening a serial port raises DTR; the driver does it, so all the
    // program can do is lower it at once, unless it waits for a CPU.
    std::vector<UartLoopback::Edge> atStart = uart_.Edges();
    atStart.erase(atStart.begin(), atStart.begin() + before);
    ASSERT_EQ(atStart.size() % 2, 0u);
    bool pulsesLong = false;
    for (size_t i = 0; i < atStart.size(); i += 2) {
      pulsesLong = pulsesLong || atStart[i + 1].ns - atStart[i].ns >= 2000000;
    }
    if (pulsesLong && ProcessCpuWaitNs(run.Processes()) >= kLateWaitNs) {
      lateness->Note("the trainer waited for a CPU as it started");
    } else {
      EXPECT_FALSE(pulsesLong) << "a DTR pulse of 2 ms or more";
    }
    // Any letter leaves the title box; 7 chooses the last item of the
    // main menu, which saves the settings and ends the program.
    ASSERT_TRUE(uart_.Key(".", 300));
    ASSERT_TRUE(run.WaitFor("Main menu", 5000));
    const std::string seven = "--...";
    ASSERT_TRUE(uart_.Key(seven, 300));
    EXPECT_EQ(run.WaitForExit(5000), 0);
    EXPECT_TRUE(dir.Has("TRAIN.CFG"));
    NoteTickLateness(ReportedTick(FileText(dir.path() + "/err")), lateness);
    // The keyed edges: a contact held past its element keys more; an edge
    // seen late, or made by a trainer kept from a CPU, moves.
    std::vector<UartLoopback::Edge> edges = uart_.Edges();
    edges.erase(edges.begin(), edges.begin() + before + atStart.size());
    if (uart_.slowestLetGoNs() >= 50000000) {
      lateness->Note("a contact was let go " +
                     std::to_string(uart_.slowestLetGoNs() / 1000000) +
                     " ms into its element");
    }
    for (const UartLoopback::Edge& e : edges) {
      if (e.sinceReadNs >= kLateWaitNs) {
        lateness->Note("the keying line went unread for " +
                       std::to_string(e.sinceReadNs / 1000) +
                       " us before a keyed edge");
        break;
      }
      int64_t waited = watch.WaitedNs(e.ns - 2 * TickClock::kPeriodNs, e.ns);
      if (waited >= kLateWaitNs) {
        lateness->Note("the trainer waited " + std::to_string(waited / 1000) +
                       " us for a CPU before a keyed edge");
        break;
      }
    }
    if (lateness->late()) return;
    ASSERT_EQ(edges.size(), 12u) << "one pulse on DTR for every element";
    std::vector<int> ticks = SimulatedStretches(seven);
    std::vector<double> ms = MeasuredStretchesMs(edges, 2);
    ASSERT_EQ(ms.size(), ticks.size());
    double total = 0;
    int totalTicks = 0;
    for (size_t i = 0; i < ms.size(); ++i) {
      EXPECT_NEAR(ms[i], ticks[i] * kTickMs, 2.0)
          << (i % 2 == 0 ? "element " : "space ") << i / 2;
      total += ms[i];
      totalTicks += ticks[i];
    }
    // Over the whole letter the tick keeps its 3414 us closely.
    EXPECT_NEAR(total, totalTicks * kTickMs, 2.0);
  });
}

TEST_F(ProgramsUartTest, PaxmereRefusesAPaddleThatIsNotThere) {
  struct Case {
    bool dot, dash;
    const char* port;
    const char* line;
  };
  const Case cases[] = {
      {true, true, "1", "Keyer not connected (port 1)\n"},   // nothing
      {false, true, "1", "Keyer not connected (port 1)\n"},  // dash held
      {true, true, "2", "Keyer not connected (port 2)\n"},
  };
  for (const Case& c : cases) {
    uart_.SetContacts(c.dot, c.dash);
    std::string device = UartLoopback::kDevice;
    ProgramResult result =
        RunProgram({BuiltProgram("paxmere"), "--com1=" + device,
                    "--com2=" + device, "--audio=none", "TRAIN", c.port},
                   dir_.path(), 5000);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, c.line);
    EXPECT_EQ(result.err, "") << "the port itself is fine";
  }
  EXPECT_FALSE(dir_.Has("TRAIN.CFG"));
}

TEST_F(ProgramsUartTest, KeycheckShowsTheContacts) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxProgram run;
  ASSERT_TRUE(run.Start({BuiltProgram("keycheck"),
                         std::string("--com1=") + UartLoopback::kDevice},
                        dir_.path()));
  ASSERT_TRUE(run.WaitFor("Hit any key to exit", 5000));
  EXPECT_TRUE(LineUp(TIOCM_CTS)) << "RTS supplies the contacts";
  EXPECT_FALSE(LineUp(TIOCM_DSR)) << "DTR stays off";
  struct Case {
    bool dot, dash;
    const char* row20;
  };
  const Case cases[] = {{true, false, "Dot"},
                        {false, false, ""},
                        {false, true, "    Dash"},
                        {true, true, "Dot Dash"},
                        {false, false, ""}};
  for (const Case& c : cases) {
    uart_.SetContacts(c.dot, c.dash);
    bool shown = false;
    std::vector<std::string> screen;
    for (int i = 0; i < 40 && !shown; ++i) {
      screen = run.Screen();
      shown = screen.size() >= 24 && screen[19] == c.row20 &&
              screen[23] == "Hit any key to exit";
      if (!shown) SleepUntilNs(MonotonicNs() + 50000000);
    }
    EXPECT_TRUE(shown) << "dot " << c.dot << " dash " << c.dash << ": '"
                       << (screen.size() > 19 ? screen[19] : "") << "'";
  }
  run.SendKeys("x");
  EXPECT_EQ(run.WaitForExit(5000), 0);
}

// The loopback ties DSR to DTR (off) and CTS to RTS (on), so an adapter
// looks like one with contacts on RI and DCD and CTS merely supplied; with
// the two contact lines taken the other way round, Dot follows DCD.
TEST_F(ProgramsUartTest, KeycheckTakesTheLinesChosenAndNamesThoseThereAre) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxProgram run;
  ASSERT_TRUE(
      run.Start({"sh", "-c",
                 BuiltProgram("keycheck") + " --verbose --lines=DCD,RI" +
                     " --com1=" + UartLoopback::kDevice + " 2>err"},
                dir_.path()));
  ASSERT_TRUE(run.WaitFor("Hit any key to exit", 5000));
  // As slow as a hand: the moments after the port opened do not count.
  SleepUntilNs(MonotonicNs() + 300000000);
  uart_.SetContacts(true, false);  // the contact on RI
  EXPECT_TRUE(run.WaitFor("    Dash", 2000));
  uart_.SetContacts(false, true);
  EXPECT_TRUE(run.WaitFor("Dot", 2000));
  uart_.SetContacts(false, false);
  run.SendKeys("x");
  EXPECT_EQ(run.WaitForExit(5000), 0);
  std::string err = FileText(dir_.path() + "/err");
  EXPECT_TRUE(Contains(err, std::string("keycheck: ") + UartLoopback::kDevice +
                                " with RTS raised: RI high and low, DCD high "
                                "and low, DSR always low, CTS always high"))
      << err;
  EXPECT_TRUE(Contains(err,
                       "keycheck: lines that can carry the paddle's contacts: "
                       "RI, DCD, CTS"))
      << err;
}

}  // namespace
}  // namespace paxmere
