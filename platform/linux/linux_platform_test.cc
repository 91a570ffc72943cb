#include "platform/linux/linux_platform.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "files/scratch_dir_testutil.h"

#include "platform/timer_vector.h"

namespace paxmere {
namespace {

std::atomic<int> handlerRuns{0};
void CountingHandler() { handlerRuns.fetch_add(1); }

LinuxConfig Config(bool keyboard) {
  LinuxConfig config;
  config.com1 = "/dev/no-such-tty";
  config.com2 = "/dev/no-such-tty-either";
  config.keyboardPaddle = keyboard;
  config.audio = false;
  config.args = {"TRAIN", "2"};
  return config;
}

TEST(LinuxPlatformTest, TheTickRunsTheInstalledHandler) {
  LinuxPlatform platform(Config(true));
  EXPECT_EQ(platform.GetTimerHandler(), &TimerVector::IdleTimerHandler);
  platform.Start();
  platform.SetTimerHandler(&CountingHandler);
  int before = handlerRuns.load();
  for (int i = 0; i < 10; ++i) platform.WaitForTick();
  EXPECT_GE(handlerRuns.load(), before + 10);
  // A divisor is taken note of; the tick keeps its own period whatever
  // is written (the bench measures how well it keeps it).
  platform.SetTimerDivisor(0xFFFF);
  EXPECT_EQ(platform.timerDivisor(), 0xFFFF);
  platform.SetTimerHandler(nullptr);
  EXPECT_EQ(platform.GetTimerHandler(), &TimerVector::IdleTimerHandler);
  platform.DisableInterrupts();
  platform.ChainToPrevious(&CountingHandler);
  platform.EnableInterrupts();
  platform.AcknowledgeInterrupt();
  EXPECT_EQ(platform.acknowledgements(), 1u);
}

// Disabled interrupts are the tick's own exclusion: waiting for a tick
// under it is the fault the tick clock reports. Enabled again, the tick
// runs.
TEST(LinuxPlatformTest, DisabledInterruptsKeepTheTickOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LinuxPlatform platform(Config(true));
  platform.Start();
  EXPECT_DEATH(
      {
        platform.DisableInterrupts();
        platform.WaitForTick();
        platform.EnableInterrupts();
      },
      "waited with the tick excluded");
  platform.DisableInterrupts();
  platform.EnableInterrupts();
  platform.WaitForTick();
}

TEST(LinuxPlatformTest, TheForegroundSleepsUntilTheTickFindsItReady) {
  LinuxPlatform platform(Config(true));
  platform.Start();
  platform.SetTimerHandler(&CountingHandler);
  int foreground = 0;
  int tick = 0;
  auto count = [&] { ++(TickClock::OnTickThread() ? tick : foreground); };
  platform.WaitUntil([&] {
    count();
    return true;
  });
  EXPECT_EQ(foreground, 1);
  EXPECT_EQ(tick, 0) << "holding already, it does not wait";
  foreground = 0;
  int target = handlerRuns.load() + 20;
  platform.WaitUntil([&] {
    count();
    return handlerRuns.load() >= target;
  });
  EXPECT_GE(handlerRuns.load(), target);
  // Once before it sleeps and once after it was woken: not once a tick.
  EXPECT_EQ(foreground, 2);
  EXPECT_GE(tick, 1);
  EXPECT_LE(tick, 20);
  platform.SetTimerHandler(nullptr);
}

TEST(LinuxPlatformTest, TheKeyboardPaddleIsSuppliedFromRts) {
  LinuxPlatform platform(Config(true));
  for (uint16_t port : {uint16_t{0x300}, uint16_t{0x200}}) {
    EXPECT_EQ(platform.ReadModemStatus(port), 0x00) << "no supply yet";
    platform.WriteModemControl(port, 0x02);
    EXPECT_EQ(platform.ReadModemControl(port), 0x02);
    EXPECT_EQ(platform.ReadModemStatus(port), 0xC0) << "at rest";
    platform.WriteModemControl(port, 0x03);  // the keying line: nowhere
    EXPECT_EQ(platform.ReadModemStatus(port), 0xC0);
  }
}

// The line a refused device gives, as a pattern for the death test.
std::string Literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// Where the device cannot be opened, the first use of its port ends the
// program with one line, before the trainer could take the screen: the
// paddle would otherwise read as both contacts closed.
TEST(LinuxPlatformTest, ADeviceThatCannotBeOpenedEndsTheProgramAtOnce) {
  // Forked, so that the child finds the scratch directory of this run; no
  // thread runs yet.
  GTEST_FLAG_SET(death_test_style, "fast");
  ScratchDir dir;
  const std::string file = dir.path() + "/ttyUSB0";
  std::ofstream{file};
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  struct Case {
    std::string path;
    bool unprivileged;  // as a user who may not open it
    std::string line;
  };
  // A port of a group the user lacks names that group, where root can
  // make one: the test runs the child as nobody, outside dialout.
  const std::string grouped = dir.path() + "/ttyUSB1";
  std::ofstream{grouped};
  group* dialout = getgrnam("dialout");
  bool haveGrouped = getuid() == 0 && dialout != nullptr &&
                     chown(grouped.c_str(), 0, dialout->gr_gid) == 0 &&
                     chmod(grouped.c_str(), 0660) == 0 &&
                     chmod(dir.path().c_str(), 0755) == 0;
  std::vector<Case> cases = {
      {"/dev/no-such-tty-either", false,
       "paxmere: /dev/no-such-tty-either: No such file or directory"},
      {"/dev/null", false,
       "paxmere: /dev/null: not a serial port (Inappropriate ioctl for "
       "device)"},
      {file, true,
       "paxmere: " + file +
           ": Permission denied (serial ports belong to the dialout group: "
           "sudo usermod -aG dialout $USER, then log in again)"},
  };
  if (haveGrouped) {
    cases.push_back({grouped, true,
                     "paxmere: " + grouped +
                         ": Permission denied (the group dialout owns it: "
                         "sudo usermod -aG dialout $USER, then log in "
                         "again)"});
  }
  for (const Case& c : cases) {
    LinuxConfig config = Config(false);
    config.com2 = c.path;
    LinuxPlatform platform(config);
    EXPECT_EXIT(
        {
          // Root opens whatever it likes; nobody cannot.
          if (c.unprivileged && getuid() == 0 &&
              (setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
               setuid(65534) != 0)) {
            _exit(9);
          }
          platform.WriteModemControl(0x200, 0x02);
          _exit(0);
        },
        ::testing::ExitedWithCode(1), "^" + Literally(c.line) + "\n$")
        << c.path;
  }
}

// A program that takes the screen first opens the device itself, while
// the console is the user's; refused, the port reads as nothing attached.
TEST(LinuxPlatformTest, APortOpenedAheadSaysWhyItCannotBe) {
  LinuxPlatform platform(Config(false));
  std::string error;
  EXPECT_FALSE(platform.OpenSerialPort(0x300, &error));
  EXPECT_EQ(error, "/dev/no-such-tty: No such file or directory");
  platform.WriteModemControl(0x300, 0x02);
  EXPECT_EQ(platform.ReadModemStatus(0x300), 0x00);
  EXPECT_EQ(platform.ReadModemControl(0x300), 0x02);
  EXPECT_FALSE(platform.line(0x300).isOpen());
  // The other port is not touched until it is used.
  EXPECT_EQ(platform.line(0x200).error(), "");

  // The keyboard's ports have no device to open.
  LinuxPlatform keyboard(Config(true));
  EXPECT_TRUE(keyboard.OpenSerialPort(0x300, &error));
  EXPECT_EQ(keyboard.line(0x300).error(), "");
}

TEST(LinuxPlatformTest, ArgumentsAndRandomNumbers) {
  LinuxPlatform platform(Config(true));
  EXPECT_EQ(platform.Program().CommandArg(1), "TRAIN");
  EXPECT_EQ(platform.Program().CommandArg(2), "2");
  EXPECT_EQ(platform.Program().CommandArg(3), "");
  EXPECT_EQ(platform.Program().CommandArg(0), "");
  platform.Random().Seed();
  EXPECT_EQ(platform.Random().Below(0), 0);
  EXPECT_EQ(platform.Random().Below(-5), 0);
  for (int i = 0; i < 100; ++i) {
    int r = platform.Random().Below(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
  // A seed the trainer wrote replays in the simulation: the standard
  // Mersenne twister's numbers, as there.
  platform.Random().SeedWith(5489);
  EXPECT_EQ(platform.Random().Below(1000000000), 499211612);
}

}  // namespace
}  // namespace paxmere
