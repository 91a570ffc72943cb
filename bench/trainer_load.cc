#include "bench/trainer_load.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "base/tick.h"
#include "files/scratch_dir_testutil.h"
#include "morse/morse_code.h"
#include "platform/linux/jack_midi_player_testutil.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/realtime.h"
#include "platform/linux/uart_loopback_testutil.h"
#include "tests/harness/program_run_testutil.h"
#include "tests/harness/trainer_session_testutil.h"

namespace paxmere {

namespace {

constexpr int64_t kMs = 1000000;

// Defaults but for the reading file, RAGCHEW, and long enough runs.
const char* const kConfiguration[] = {
    "h1",  "h2",      "h3", "120",  "800",  "3000",    "1000", "150",
    "800", "RAGCHEW", "10", "3000", "1000", "50",      "100",  "250",
    "200", "1000",    "10", "30",   "10",   "30",      "30",   "60",
    "30",  "10",      "0",  "0",    "1",    "PAXMERE", "0",    "0",
};

// Puts the trainer's files into dir; false with the reason if it cannot.
bool PrepareDir(const ScratchDir& dir, std::string* whyNot) {
  std::ofstream cfg(dir.path() + "/BENCH.CFG", std::ios::binary);
  for (const char* line : kConfiguration) cfg << line << "\r\n";
  cfg.close();
  std::string data = SourceDir() + "/data/";
  if (!cfg || !dir.CopyIn(data + "RAGCHEW.TXT") ||
      !dir.CopyIn(data + "PAXMERE.QSO")) {
    *whyNot = "no scratch directory with the trainer's files";
    return false;
  }
  return true;
}

// The speed BENCH.CFG sets, and the keyer's element lengths at it.
constexpr int kSpeed = 120;
constexpr int64_t kDotNs = int64_t{6000 * 1000 / kSpeed / kTickMicroseconds} *
                           kTickMicroseconds * 1000;

// The pattern the keyer must see for a letter the measurements key.
std::string Pattern(char letter) {
  const char* pattern = PatternOfCharacter(static_cast<unsigned char>(letter));
  return pattern != nullptr ? pattern : "";
}

// How the operator works the trainer in one kind of run: the paddle's
// options, and how letters reach the keyer.
class Hand {
 public:
  virtual ~Hand() = default;
  virtual std::vector<std::string> PaddleArgs() const = 0;
  // Keys letters one after the other; false when the paddle did not.
  virtual bool Key(TrainerSession* trainer, const std::string& letters) = 0;
};

// The keyboard, with letters typed (keyed for the operator).
class TypingHand : public Hand {
 public:
  std::vector<std::string> PaddleArgs() const override {
    return {"--paddle=keyboard"};
  }
  bool Key(TrainerSession* trainer, const std::string& letters) override {
    trainer->Type(letters);
    return true;
  }
};

// A paddle on the UART loopback, keyed by an operator who watches the
// keying line.
class SerialHand : public Hand {
 public:
  bool Open(std::string* whyNot) { return uart_.Open(whyNot); }
  std::vector<std::string> PaddleArgs() const override {
    return {"--paddle=serial", std::string("--com1=") + UartLoopback::kDevice};
  }
  bool Key(TrainerSession*, const std::string& letters) override {
    for (char letter : letters) {
      if (!uart_.Key(Pattern(letter), 300)) return false;
    }
    return true;
  }

 private:
  UartLoopback uart_;
};

// A MIDI paddle, a client on the JACK server; the keying line goes
// nowhere, so the operator keys by the keyer's clock: each lever closed a
// little before its element is due, in the space before it, and let go
// well inside the element.
class MidiHand : public Hand {
 public:
  bool Open(std::string* whyNot) {
    return player_.Open("bench-" + std::to_string(getpid()) + "-paddle",
                        whyNot);
  }
  std::vector<std::string> PaddleArgs() const override {
    return {"--paddle=midi:" + player_.portName()};
  }
  bool Key(TrainerSession*, const std::string& letters) override {
    if (!player_.AwaitListener(2000)) return false;
    for (char letter : letters) {
      int64_t due = MonotonicNs();
      for (char element : Pattern(letter)) {
        int note =
            element == '.' ? MidiPaddle::kDotNote : MidiPaddle::kDashNote;
        SleepUntilNs(due - kDotNs / 3);
        player_.NoteOn(note);
        SleepUntilNs(due + kDotNs / 3);
        player_.NoteOff(note);
        due += (element == '.' ? 2 : 4) * kDotNs;
      }
      SleepUntilNs(due + 300 * kMs);
    }
    return player_.AwaitSent(1000);
  }

 private:
  JackMidiPlayer player_;
};

// Starts the trainer and keys past its title box into the main menu.
bool StartInMainMenu(TrainerSession* trainer, Hand* hand,
                     const std::string& dir, std::string* whyNot) {
  std::vector<std::string> args = {"--audio=none"};
  for (const std::string& arg : hand->PaddleArgs()) args.push_back(arg);
  args.push_back("BENCH");
  if (!trainer->Start(args, dir, whyNot)) return false;
  if (!trainer->AwaitQuiet(1000, 10000)) {
    *whyNot = "the trainer did not settle on its title box";
    return false;
  }
  if (!hand->Key(trainer, "E") || !trainer->AwaitShown("Main menu", 5000) ||
      !trainer->AwaitQuiet(1000, 5000)) {
    *whyNot = "the trainer did not show its main menu";
    return false;
  }
  return true;
}

// CPU share of one core, in percent, and terminal bytes per second, over
// seconds; typing typed every typeEveryMs meanwhile, if any.
struct Load {
  double cpuPercent;
  double bytesPerSecond;
};

Load Measure(TrainerSession* trainer, double seconds,
             const std::string& typed = "", int typeEveryMs = 0) {
  int64_t start = MonotonicNs();
  int64_t cpu = trainer->CpuNs();
  uint64_t bytes = trainer->bytes();
  int64_t end = start + static_cast<int64_t>(seconds * 1e9);
  while (MonotonicNs() < end) {
    if (!typed.empty()) trainer->Type(typed, 0);
    int64_t step = typed.empty() ? end : MonotonicNs() + typeEveryMs * kMs;
    SleepUntilNs(std::min(end, step));
  }
  double wall = static_cast<double>(MonotonicNs() - start);
  return {100.0 * (trainer->CpuNs() - cpu) / wall,
          (trainer->bytes() - bytes) / (wall / 1e9)};
}

std::vector<Figure> Figures() {
  return {
      Figure{"CPU idle in the main menu", 0, "%", Below(1), ""},
      Figure{"CPU during a Skill Drill run", 0, "%", Below(3), ""},
      Figure{"CPU during reading practice", 0, "%", Below(3), ""},
      Figure{"terminal output while idle", 0, "B/s", AtMost(0), ""},
      Figure{"terminal output for one highlight move", 0, "B", Below(200), ""},
  };
}

// Idle in the main menu and busy in reading practice, with the paddle
// hand works; kind names it in the figures.
std::vector<Figure> PaddleFigures(const std::string& kind) {
  return {
      Figure{"CPU idle in the main menu, " + kind, 0, "%", Below(1), ""},
      Figure{"CPU during reading practice, " + kind, 0, "%", Below(3), ""},
  };
}

std::vector<Figure> MeasurePaddle(const std::string& kind, Hand* hand,
                                  const std::string& dir,
                                  const BenchOptions& options) {
  std::vector<Figure> figures = PaddleFigures(kind);
  std::string whyNot;
  TrainerSession trainer;
  if (!StartInMainMenu(&trainer, hand, dir, &whyNot)) {
    return SkippedAll(figures, whyNot);
  }
  figures[0].value = Measure(&trainer, options.seconds).cpuPercent;
  // Reading practice, Begin.
  if (hand->Key(&trainer, "31") &&
      trainer.AwaitShown("Characters keyed", 5000)) {
    figures[1].value = Measure(&trainer, options.seconds).cpuPercent;
  } else {
    figures[1].skipped = "the reading practice did not start";
  }
  return figures;
}

}  // namespace

std::vector<Figure> MeasureTrainerLoad(const BenchOptions& options) {
  std::string whyNot;
  ScratchDir scratch;
  if (!PrepareDir(scratch, &whyNot)) return SkippedAll(Figures(), whyNot);
  const std::string& dir = scratch.path();
  std::vector<Figure> figures = Figures();
  TypingHand typing;
  {
    TrainerSession trainer;
    if (!StartInMainMenu(&trainer, &typing, dir, &whyNot)) {
      return SkippedAll(Figures(), whyNot);
    }
    Load idle = Measure(&trainer, options.seconds);
    figures[0].value = idle.cpuPercent;
    figures[3].value = idle.bytesPerSecond;
    uint64_t before = trainer.bytes();
    trainer.Type("E", 0);
    if (trainer.AwaitOutput(before, 3000) && trainer.AwaitQuiet(700, 5000)) {
      figures[4].value = static_cast<double>(trainer.bytes() - before);
    } else {
      figures[4].skipped = "the highlight did not move";
    }
    // Item 1, then Begin; a hasty operator answers E every few seconds.
    trainer.Type("11");
    if (trainer.AwaitShown("Remaining time", 5000)) {
      figures[1].value =
          Measure(&trainer, options.seconds, "E", 3000).cpuPercent;
    } else {
      figures[1].skipped = "the Skill Drill did not start";
    }
  }
  {
    TrainerSession trainer;
    if (!StartInMainMenu(&trainer, &typing, dir, &whyNot)) {
      figures[2] = SkippedAll({figures[2]}, whyNot)[0];
    } else {
      trainer.Type("31");  // reading practice, Begin
      if (trainer.AwaitShown("Characters keyed", 5000)) {
        figures[2].value = Measure(&trainer, options.seconds).cpuPercent;
      } else {
        figures[2].skipped = "the reading practice did not start";
      }
    }
  }
  // The same with the other paddles, where they can be worked here.
  std::vector<Figure> more;
  {
    SerialHand serial;
    more = serial.Open(&whyNot)
               ? MeasurePaddle("serial paddle", &serial, dir, options)
               : SkippedAll(PaddleFigures("serial paddle"), whyNot);
    figures.insert(figures.end(), more.begin(), more.end());
  }
  {
    MidiHand midi;
    more = midi.Open(&whyNot)
               ? MeasurePaddle("MIDI paddle", &midi, dir, options)
               : SkippedAll(PaddleFigures("MIDI paddle"), whyNot);
    figures.insert(figures.end(), more.begin(), more.end());
  }
  return figures;
}

}  // namespace paxmere
