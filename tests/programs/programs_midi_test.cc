// paxmere and keycheck with the paddle on a MIDI input: a test client on
// the tests' JACK server (the jack_server fixture's) plays the levers'
// notes, the keyer times the elements as it does for a serial paddle, and
// the programs run as a user runs them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/practice/keying_stretches_testutil.h"
#include "app/settings/settings.h"
#include "base/tick.h"
#include "files/scratch_dir_testutil.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/linux/jack_midi_player_testutil.h"
#include "platform/linux/lateness_testutil.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/poll_testutil.h"
#include "platform/linux/realtime.h"
#include "platform/linux/tick_clock.h"
#include "tests/harness/program_run_testutil.h"

namespace paxmere {
namespace {

// Checks the keyer's timing in process and then drives the built programs from outside, with notes
// played by the fixture's own JACK client. The fixture names that client, and the tests pass the
// same name to the platform or to --paddle=midi:, so the port opened is the one being played. In
// the timing test a hand thread plays each note and waits for a Recorder thread to see the keying
// line answer before it goes on. Tests that play notes first wait for a listener, because a note
// sent before the ports are connected reaches nobody.
constexpr double kTickMs = kTickMicroseconds / 1000.0;
constexpr uint16_t kPort = 0x300;

class ProgramsMidiTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so no test goes on with a player
  // that failed to open.
  void SetUp() override {
    std::string whyNot;
    if (!player_.Open(name_, &whyNot)) GTEST_SKIP() << whyNot;
  }

  // The process id keeps the names apart when several test processes share one server.
  std::string name_ = "paddle-" + std::to_string(getpid()) + "-test";
  JackMidiPlayer player_;
  ScratchDir dir_;
};

// Records, from a thread of its own, when the keying line and the tone
// request of the platform change.
class Recorder {
 public:
  // A change, and how long before it the recorder looked last: the
  // change came in that time.
  struct Edge {
    int64_t ns;
    bool on;
    int64_t sinceLookNs;
  };

  explicit Recorder(LinuxPlatform* platform) : platform_(platform) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Recorder() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Waits until the keying line is on (or off); false after timeoutMs.
  bool Await(bool on, int timeoutMs) const {
    int64_t deadline = MonotonicNs() + int64_t{timeoutMs} * 1000000;
    while (keying_.load() != on) {
      if (MonotonicNs() > deadline) return false;
      SleepUntilNs(MonotonicNs() + 100000);
    }
    return true;
  }
  // Once stopped: the stretches between the changes, in ms.
  std::vector<double> KeyingMs() const { return Stretches(keyingEdges_); }
  std::vector<double> ToneMs() const { return Stretches(toneEdges_); }
  // Once stopped: the changes of the one and then of the other.
  std::vector<Edge> Edges() const {
    std::vector<Edge> all = keyingEdges_;
    all.insert(all.end(), toneEdges_.begin(), toneEdges_.end());
    return all;
  }
  // Once stopped: the longest a lever was still closed, as the platform
  // saw it, after the keying line had come on; one held past its element
  // keys it again.
  int64_t slowestLetGoNs() const { return slowestLetGo_; }

 private:
  // The line starts off, so even indexes are times on and odd ones the spaces between. Edges at 0,
  // 10000000 and 14000000 ns give 10 and 4 ms; fewer than two edges give nothing.
  static std::vector<double> Stretches(const std::vector<Edge>& edges) {
    std::vector<double> ms;
    for (size_t i = 1; i < edges.size(); ++i) {
      ms.push_back((edges[i].ns - edges[i - 1].ns) / 1e6);
    }
    return ms;
  }

  void Run() {
    RequestRealtime(kSerialPriority);
    bool keying = false, tone = false;
    int64_t looked = MonotonicNs();
    while (!stop_) {
      int64_t now = MonotonicNs();
      bool k = (platform_->ReadModemControl(kPort) & 1) != 0;
      bool t = platform_->sidetone().request() != 0;
      bool lever = platform_->midi().DotClosed() || platform_->midi().DashClosed();
      if (k != keying) keyingEdges_.push_back({now, keying = k, now - looked});
      if (t != tone) toneEdges_.push_back({now, tone = t, now - looked});
      if (lever && keying) {
        slowestLetGo_ = std::max(slowestLetGo_, now - keyingEdges_.back().ns);
      }
      keying_ = k;
      looked = now;
      SleepUntilNs(now + 100000);
    }
  }

  LinuxPlatform* platform_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> keying_{false};
  std::vector<Edge> keyingEdges_, toneEdges_;  // the recorder's own
  int64_t slowestLetGo_ = 0;                    // likewise
  std::thread thread_;
};

TickFigures TickNow(const LinuxPlatform& platform) {
  std::string report;
  for (const std::string& line : platform.Report()) report += line + "\n";
  return ReportedTick(report);
}

// The 2 ms allowed is less than one tick of 3.414 ms, so an element a whole tick off fails. A
// wrong count ends only this function, not the calling test.
void ExpectStretches(const std::vector<double>& ms,
                     const std::vector<int>& ticks, const char* what) {
  ASSERT_EQ(ms.size(), ticks.size()) << what;
  for (size_t i = 0; i < ms.size(); ++i) {
    EXPECT_NEAR(ms[i], ticks[i] * kTickMs, 2.0)
        << what << (i % 2 == 0 ? " element " : " space ") << i / 2;
  }
}

TEST_F(ProgramsMidiTest, TheKeyerTimesMidiLeversAsItTimesASerialPaddle) {
  RunOnTime([&](Lateness* lateness) {
    LinuxConfig config;
    config.programName = "programs-midi-test";
    config.midiPaddle = true;
    config.midiPort = name_;
    config.audio = false;
    LinuxPlatform platform(config);
    ScopedHost host(&platform);
    platform.Start();
    SetKeyerDefaults();
    ASSERT_TRUE(KeyerConnected()) << platform.midi().error();
    ASSERT_TRUE(player_.AwaitListener(2000));
    InstallKeyer();
    Settings defaults;
    ApplyKeyerSettings(defaults.keyerSpeed, defaults.keyerPitch,
                       defaults.dashDotRatio, defaults.gapDotRatio);
    // K, keyed as carefully as the simulated operator keys it: each lever
    // held until its element starts, the next one closed once it has
    // ended. The dot comes from the straight key's note 0, and a note on
    // of velocity 0 lets go of the second dash.
    CpuWaitWatch watch({getpid()});
    // Setting the keyer up keeps the tick out a while.
    TickFigures keyingFrom = TickNow(platform);
    Recorder recorder(&platform);
    struct Element {
      int note;
      bool offByVelocity;
    };
    const Element elements[] = {{MidiPaddle::kDashNote, false},
                                {MidiPaddle::kStraightKeyNote, false},
                                {MidiPaddle::kDashNote, true}};
    bool keyed = true;
    std::thread hand([&] {
      RequestRealtime(kSerialPriority);
      for (const Element& e : elements) {
        player_.NoteOn(e.note);
        bool started = recorder.Await(true, 1000);
        if (e.offByVelocity) {
          player_.NoteOn(e.note, 0);
        } else {
          player_.NoteOff(e.note);
        }
        if (!started || !recorder.Await(false, 1000)) {
          keyed = false;
          return;
        }
      }
    });
    hand.join();
    ASSERT_TRUE(keyed) << "the keyer did not follow the levers";
    EXPECT_TRUE(PollUntil([] { return PendingEvents() >= 4; }, 1000));
    RemoveKeyer();
    recorder.Stop();
    std::vector<uint8_t> events;
    while (PendingEvents() > 0) events.push_back(NextEvent());
    NoteTickLateness(TickNow(platform), lateness, keyingFrom);
    // A lever held past its element (50 ms for a dot) keys more; an edge
    // seen late, or made by threads kept from a CPU, moves.
    if (recorder.slowestLetGoNs() >= 50000000) {
      lateness->Note("a lever was let go " +
                     std::to_string(recorder.slowestLetGoNs() / 1000000) +
                     " ms into its element");
    }
    for (const Recorder::Edge& e : recorder.Edges()) {
      int64_t waited = watch.WaitedNs(e.ns - 2 * TickClock::kPeriodNs, e.ns);
      if (e.sinceLookNs >= kLateWaitNs || waited >= kLateWaitNs) {
        lateness->Note("an edge came " +
                       std::to_string(std::max(e.sinceLookNs, waited) / 1000) +
                       " us after a look or a wait for a CPU");
        break;
      }
    }
    if (lateness->late()) return;
    EXPECT_EQ(events, (std::vector<uint8_t>{Dash, Dot, Dash, LetterEnd}));
    std::vector<int> ticks = SimulatedStretches("-.-");
    ExpectStretches(recorder.KeyingMs(), ticks, "keying line");
    ExpectStretches(recorder.ToneMs(), ticks, "tone");
  });
}

TEST_F(ProgramsMidiTest, TheProgramsListTheMidiInputs) {
  for (const char* program : {"paxmere", "keycheck"}) {
    ProgramResult result =
        RunProgram({BuiltProgram(program), "--paddle=midi"}, dir_.path(), 5000);
    EXPECT_EQ(result.exitCode, 0) << program;
    EXPECT_TRUE(Contains(result.out, "MIDI inputs (choose one")) << result.out;
    EXPECT_TRUE(Contains(result.out, "  " + player_.portName() + " (JACK)\n"))
        << program << ": " << result.out;
    EXPECT_EQ(result.err, "") << program;
  }
}

TEST_F(ProgramsMidiTest, PaxmereRefusesAMidiInputThatIsNotThere) {
  ProgramResult result =
      RunProgram({BuiltProgram("paxmere"), "--paddle=midi:no-such-paddle",
                  "--audio=none", "TRAIN"},
                 dir_.path(), 5000);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "Keyer not connected (port 1)\n");
  EXPECT_EQ(result.err,
            "paxmere: no MIDI input is called 'no-such-paddle'\n"
            "paxmere: paxmere --paddle=midi lists the MIDI inputs it sees\n");
  // The refusal comes before a configuration is written.
  EXPECT_FALSE(dir_.Has("TRAIN.CFG"));
}

TEST_F(ProgramsMidiTest, PaxmereIsKeyedFromTheMidiInput) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxProgram run;
  ASSERT_TRUE(run.Start({BuiltProgram("paxmere"), "--paddle=midi:" + name_,
                         "--audio=none", "TRAIN"},
                        dir_.path()));
  ASSERT_TRUE(run.WaitFor("Key anything", 10000));
  ASSERT_TRUE(player_.AwaitListener(2000));
  // A dot, an E, leaves the title box.
  player_.NoteOn(MidiPaddle::kDotNote);
  // Holds the dot for 20 ms, nearly six ticks, before letting go.
  SleepUntilNs(MonotonicNs() + 20000000);
  player_.NoteOff(MidiPaddle::kDotNote);
  EXPECT_TRUE(run.WaitFor("Main menu", 5000));
  run.SendKeys("C-c");
  EXPECT_EQ(run.WaitForExit(5000), 0);
}

TEST_F(ProgramsMidiTest, KeycheckShowsTheLevers) {
  if (!TmuxProgram::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxProgram run;
  ASSERT_TRUE(run.Start({BuiltProgram("keycheck"), "--paddle=midi:" + name_},
                        dir_.path()));
  ASSERT_TRUE(run.WaitFor("Hit any key to exit", 5000));
  ASSERT_TRUE(player_.AwaitListener(2000));
  struct Case {
    int note;
    bool on;
    const char* row20;
  };
  // The cases build on each other: the dash is still held when the straight key's note goes on,
  // hence both words, and releasing the dash leaves Dot alone.
  const Case cases[] = {{MidiPaddle::kDotNote, true, "Dot"},
                        {MidiPaddle::kDotNote, false, ""},
                        {MidiPaddle::kDashNote, true, "    Dash"},
                        {MidiPaddle::kStraightKeyNote, true, "Dot Dash"},
                        {MidiPaddle::kDashNote, false, "Dot"},
                        {MidiPaddle::kStraightKeyNote, false, ""}};
  for (const Case& c : cases) {
    if (c.on) {
      player_.NoteOn(c.note);
    } else {
      player_.NoteOff(c.note);
    }
    std::vector<std::string> screen;
    bool shown = PollUntil(
        [&] {
          // Kept outside the lambda so that a failure can print the last screen polled. Row 20 is
          // compared whole, so a word left over from the case before does not pass.
          screen = run.Screen();
          return screen.size() >= 24 && screen[19] == c.row20 &&
                 screen[23] == "Hit any key to exit";
        },
        2000, 50);
    EXPECT_TRUE(shown) << "note " << c.note << (c.on ? " on" : " off") << ": '"
                       << (screen.size() > 19 ? screen[19] : "") << "'";
  }
  run.SendKeys("x");
  EXPECT_EQ(run.WaitForExit(5000), 0);
}

}  // namespace
}  // namespace paxmere
