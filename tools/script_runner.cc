#include "tools/script_runner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/cp437.h"
#include "keyer/keyer.h"
#include "platform/sim/sim_platform.h"
#include "runtime/text_file.h"
#include "tools/screen_view.h"
#include "tools/script_hand.h"

namespace paxmere {

namespace {

// Thrown out of the operator to stop the program where it stands, because
// the script is over or a line failed. Only RunScript catches it.
struct PowerCut {};

// Echoes the program's console lines to out and its error lines to err
// the moment they are written.
class EchoingPlatform : public SimPlatform {
 public:
  EchoingPlatform(std::ostream& out, std::ostream& err)
      : out_(out), err_(err) {}

  void WriteConsoleLine(const std::string& text) override {
    SimPlatform::WriteConsoleLine(text);
    out_ << Cp437ToUtf8(text) << '\n' << std::flush;
  }
  void WriteErrorLine(const std::string& text) override {
    SimPlatform::WriteErrorLine(text);
    err_ << text << '\n' << std::flush;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

enum class Outcome { Done, Pending, Failed };

std::string Quoted(std::string_view cp437) {
  return "\"" + Cp437ToUtf8(cp437) + "\"";
}

// A file's contents for printing: CR LF ends a printed line, every other
// byte shows as its code page 437 glyph, and a missing last line end is
// said in the way diff says it.
std::string PrintableFile(const std::string& contents) {
  std::string text;
  size_t start = 0;
  for (size_t crlf; (crlf = contents.find("\r\n", start)) != std::string::npos;
       start = crlf + 2) {
    text += Cp437ToUtf8(std::string_view(contents).substr(start, crlf - start));
    text += '\n';
  }
  if (start < contents.size()) {
    text += Cp437ToUtf8(std::string_view(contents).substr(start));
    text += "\n\\ No line end at end of file\n";
  }
  return text;
}

class ScriptRunner {
 public:
  ScriptRunner(const Script& script, SimPlatform& sim, std::ostream& out)
      : lines_(script.lines),
        sim_(sim),
        out_(out),
        screen_(sim.VideoMemory()) {}

  // The lines that set up the machine before the program starts.
  void Prepare() {
    for (const ScriptLine& line : lines_) {
      if (line.command == Command::Seed) sim_.SetSeed(line.seed);
      if (line.command == Command::Paddle) {
        sim_.SetPaddleAbsent(line.contact == Contact::None);
        initial_ = Contacts(line.contact);
        ApplyContacts();
      }
    }
  }

  // Called at the start of every tick while the program runs.
  void AtBoundary(uint64_t tick) {
    if (cut_) return;  // the program is being unwound
    now_ = tick;
    while (index_ < lines_.size()) {
      const ScriptLine& line = lines_[index_];
      Outcome outcome = started_ ? Continue(line) : Begin(line);
      if (outcome == Outcome::Pending) return;
      started_ = false;
      if (outcome == Outcome::Failed) break;
      ++index_;
    }
    cut_ = true;
    throw PowerCut{};
  }

  // Called once the program has ended: settles the line it ended in and
  // runs the rest against the final screen and files.
  void AfterEnd(int code) {
    ended_ = true;
    code_ = code;
    if (index_ < lines_.size() && started_) {
      started_ = false;
      if (Settle(lines_[index_]) == Outcome::Failed) return;
      ++index_;
    }
    for (; index_ < lines_.size(); ++index_) {
      if (Begin(lines_[index_]) == Outcome::Failed) return;
    }
  }

  const std::string& failure() const { return failure_; }

 private:
  Outcome Fail(const std::string& what) {
    failure_ = "line " + std::to_string(lines_[index_].number) + ": " + what;
    return Outcome::Failed;
  }

  std::string EndedText() const {
    return "the program ended (exit code " + std::to_string(code_) + ")";
  }

  Outcome EndedWell(const ScriptLine& line) {
    if (code_ == line.exitCode) return Outcome::Done;
    return Fail("the program ended with exit code " + std::to_string(code_) +
                ", not " + std::to_string(line.exitCode));
  }

  Outcome Begin(const ScriptLine& line) {
    if (!TakesTime(line.command)) return Execute(line);
    if (ended_) {
      if (line.command == Command::Ended) return EndedWell(line);
      return Fail("the program has already ended (exit code " +
                  std::to_string(code_) + "), so no time can pass");
    }
    start_ = now_;
    seenVersion_.reset();
    if (line.command == Command::Key || line.command == Command::Morse ||
        line.command == Command::Hold) {
      // The first line that works the paddle ends the `paddle` line's hold.
      initial_ = {};
      ApplyContacts();
    }
    if (line.command == Command::Key || line.command == Command::Morse) {
      hand_.emplace(line.letters, now_);
    } else if (line.command == Command::Hold) {
      held_ = Contacts(line.contact);
      ApplyContacts();
    }
    started_ = true;
    return Continue(line);
  }

  Outcome Continue(const ScriptLine& line) {
    uint64_t elapsed = now_ - start_;
    switch (line.command) {
      case Command::Key:
      case Command::Morse:
        return Keying();
      case Command::Hold:
        if (elapsed < TicksForMs(line.ms)) return Outcome::Pending;
        held_ = {};
        ApplyContacts();
        return Outcome::Done;
      case Command::Wait:
        return elapsed < TicksForMs(line.ms) ? Outcome::Pending : Outcome::Done;
      case Command::Silence:
        if (SilentFor() >= TicksForMs(line.ms)) return Outcome::Done;
        if (elapsed < TicksForMs(line.limit)) return Outcome::Pending;
        return Fail("the speaker was not silent for " +
                    std::to_string(line.ms) + " ms within " +
                    std::to_string(line.limit) + " ms");
      case Command::Until:
        if (uint64_t version = screen_.Version(); version != seenVersion_) {
          seenVersion_ = version;
          if (screen_.RowShowing(line.text) != 0) return Outcome::Done;
        }
        if (elapsed < TicksForMs(line.ms)) return Outcome::Pending;
        return Fail(Quoted(line.text) + " did not appear within " +
                    std::to_string(line.ms) + " ms");
      case Command::Ended:
        if (elapsed < TicksForMs(line.ms)) return Outcome::Pending;
        return Fail("the program did not end within " +
                    std::to_string(line.ms) + " ms");
      default:
        return Outcome::Done;
    }
  }

  Outcome Keying() {
    ScriptHand::Progress progress = hand_->Step(KeyerSnapshot(), now_);
    // The operator keys the element asked for whichever way the paddle is
    // wired.
    keyed_ = progress == ScriptHand::Progress::Busy
                 ? WiredContacts(hand_->wanted(), KeyerInverted())
                 : PaddleContacts{};
    ApplyContacts();
    switch (progress) {
      case ScriptHand::Progress::Busy:
        return Outcome::Pending;
      case ScriptHand::Progress::Done:
        return Outcome::Done;
      case ScriptHand::Progress::Stuck:
        break;
    }
    return Fail(hand_->stuck());
  }

  // Ticks since the speaker last stopped, counted from the line's start.
  uint64_t SilentFor() const {
    if (sim_.toneSounding()) return 0;
    uint64_t since = start_;
    if (!sim_.tones().empty())
      since = std::max(since, sim_.tones().back().tick);
    return now_ - since;
  }

  // The program ended while line was under way.
  Outcome Settle(const ScriptLine& line) {
    switch (line.command) {
      case Command::Ended:
        return EndedWell(line);
      case Command::Key:
      case Command::Morse:
        // Every element was keyed; the letter's closing silence needs no
        // program to listen to it.
        if (hand_->AllStarted()) return Outcome::Done;
        return Fail(EndedText() + " before the line was keyed to its end");
      case Command::Until:
        if (screen_.RowShowing(line.text) != 0) return Outcome::Done;
        return Fail(EndedText() + " before " + Quoted(line.text) + " appeared");
      default:
        return Fail(EndedText() + " before the line was over");
    }
  }

  Outcome Execute(const ScriptLine& line) {
    switch (line.command) {
      case Command::Expect:
        if (screen_.RowShowing(line.text) != 0) return Outcome::Done;
        return Fail(Quoted(line.text) + " is not on the screen");
      case Command::Absent:
        if (int row = screen_.RowShowing(line.text); row != 0) {
          return Fail(Quoted(line.text) + " is on the screen, row " +
                      std::to_string(row));
        }
        return Outcome::Done;
      case Command::At:
        return At(line);
      case Command::Attr:
        return Attr(line);
      case Command::Screen:
        out_ << screen_.Utf8();
        return Outcome::Done;
      case Command::Tones:
        PrintTones();
        return Outcome::Done;
      case Command::Band:
        PrintBand();
        return Outcome::Done;
      case Command::Keying:
        PrintKeying();
        return Outcome::Done;
      case Command::Break:
        sim_.PressBreak();
        return Outcome::Done;
      case Command::Press:
      case Command::Release:
        Lever(line);
        return Outcome::Done;
      case Command::File:
      case Command::NoFile:
        return File(line);
      default:  // seed and paddle took effect before the start
        return Outcome::Done;
    }
  }

  static PaddleContacts Contacts(Contact contact) {
    return {contact == Contact::Dot || contact == Contact::Both,
            contact == Contact::Dash || contact == Contact::Both};
  }

  // The paddle as every line that works it holds it now.
  void ApplyContacts() {
    sim_.SetContacts(
        initial_.dot || pressed_.dot || held_.dot || keyed_.dot,
        initial_.dash || pressed_.dash || held_.dash || keyed_.dash);
  }

  // `press` closes a lever until its `release`; a release also opens the
  // lever the `paddle` line holds closed.
  void Lever(const ScriptLine& line) {
    bool closed = line.command == Command::Press;
    bool& lever = line.contact == Contact::Dot ? pressed_.dot : pressed_.dash;
    bool& initial = line.contact == Contact::Dot ? initial_.dot : initial_.dash;
    lever = closed;
    if (!closed) initial = false;
    ApplyContacts();
  }

  Outcome At(const ScriptLine& line) {
    std::string_view shown =
        screen_.Row(line.row).substr(line.col - 1, line.text.size());
    if (shown == line.text) return Outcome::Done;
    return Fail("column " + std::to_string(line.col) + " of row " +
                std::to_string(line.row) + " shows " + Quoted(shown) +
                ", not " + Quoted(line.text));
  }

  Outcome Attr(const ScriptLine& line) {
    uint8_t shown = screen_.Attribute(line.col, line.row);
    if (shown == line.attribute) return Outcome::Done;
    char text[64];
    std::snprintf(text, sizeof(text),
                  "the attribute of column %d, row %d is %02X, not %02X",
                  line.col, line.row, shown, line.attribute);
    return Fail(text);
  }

  void PrintTones() {
    const auto& tones = sim_.tones();
    for (; tonesShown_ < tones.size(); ++tonesShown_) {
      const ToneChange& change = tones[tonesShown_];
      out_ << change.tick << ' ';
      if (change.hz == 0) {
        out_ << "off\n";
      } else {
        out_ << change.hz << '\n';
      }
    }
  }

  // The band conditions set and the interfering signals started, in the
  // order of their ticks (a change before a signal of the same tick).
  void PrintBand() {
    const auto& changes = sim_.bandChanges();
    const auto& signals = sim_.qrmStarts();
    while (bandShown_ < changes.size() || qrmShown_ < signals.size()) {
      bool change =
          qrmShown_ == signals.size() ||
          (bandShown_ < changes.size() &&
           changes[bandShown_].tick <= signals[qrmShown_].tick);
      if (change) {
        const SimPlatform::BandChange& c = changes[bandShown_++];
        out_ << c.tick << " band";
        if (c.conditions.off()) {
          out_ << " off\n";
        } else {
          out_ << " qrn=" << c.conditions.qrn << " qsb=" << c.conditions.qsbDepth
               << '/' << c.conditions.qsbRate << " qrm=" << c.conditions.qrm
               << '\n';
        }
      } else {
        const QrmStart& q = signals[qrmShown_++];
        out_ << q.tick << " qrm " << q.signal.hz << " Hz " << q.signal.level
             << "% " << q.signal.count << " steps " << q.signal.LengthMs()
             << " ms\n";
      }
    }
  }

  void PrintKeying() {
    const auto& keying = sim_.keying();
    for (; keyingShown_ < keying.size(); ++keyingShown_) {
      const SimPlatform::KeyingChange& change = keying[keyingShown_];
      out_ << change.tick << (change.on ? " on\n" : " off\n");
    }
  }

  Outcome File(const ScriptLine& line) {
    // The file is found as the program finds it, without regard to case.
    std::string contents, error;
    bool found = ReadAll(
        sim_.Files().OpenFile(ResolveFileName(line.text), SIZE_MAX, &error),
        &contents, &error);
    if (line.command == Command::NoFile) {
      if (!found) return Outcome::Done;
      return Fail("the file " + Quoted(line.text) + " exists");
    }
    if (!found) return Fail("no file " + Quoted(line.text));
    out_ << PrintableFile(contents);
    return Outcome::Done;
  }

  const std::vector<ScriptLine>& lines_;
  SimPlatform& sim_;
  std::ostream& out_;
  ScreenView screen_;

  size_t index_ = 0;      // the line under way
  bool started_ = false;  // it has begun and takes time
  uint64_t now_ = 0;      // the tick about to pass
  uint64_t start_ = 0;    // when the line under way began
  std::optional<ScriptHand> hand_;
  // The contacts as wired: the `paddle` line's until the first line that
  // works the paddle, the levers pressed, the `hold` line's, the hand's.
  PaddleContacts initial_;
  PaddleContacts pressed_;
  PaddleContacts held_;
  PaddleContacts keyed_;
  std::optional<uint64_t> seenVersion_;
  size_t tonesShown_ = 0;
  size_t bandShown_ = 0;
  size_t qrmShown_ = 0;
  size_t keyingShown_ = 0;
  bool cut_ = false;
  bool ended_ = false;
  int code_ = 0;
  std::string failure_;
};

}  // namespace

int RunScript(const Script& script, const std::vector<std::string>& args,
              const std::function<void()>& program, FileStore& files,
              std::ostream& out, std::ostream& err) {
  EchoingPlatform sim(out, err);
  ScopedHost host(&sim);
  sim.UseFiles(&files);
  sim.SetArgs(args);
  // The operator plugs the paddle into the port the command line names.
  if (args.size() >= 2 && args[1] == "2") sim.SetPaddlePort(kSecondPort);
  ScriptRunner runner(script, sim, out);
  runner.Prepare();
  sim.SetOperator([&runner](uint64_t tick) { runner.AtBoundary(tick); });
  try {
    int code = sim.Run(program);
    runner.AfterEnd(code);
  } catch (const PowerCut&) {
  }
  sim.SetOperator(nullptr);
  out.flush();
  if (runner.failure().empty()) return 0;
  err << runner.failure() << '\n';
  return 1;
}

}  // namespace paxmere
