#include "platform/linux/linux_platform.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "platform/linux/realtime.h"
#include "platform/linux/screen_painter.h"
#include "platform/serial_ports.h"
#include "platform/system_local_time.h"

namespace paxmere {

namespace {

// A redraw held back to keep the terminal's pace is due after this many
// ticks.
constexpr uint64_t kRedrawTicks =
    FramePacer::kSixtiethUs * 1000 / TickClock::kPeriodNs + 1;

// The lamp of the visual sidetone: a black square (code page 437).
constexpr uint8_t kLampGlyph = 0xFE;

// How long the start waits for the sound system's first call.
constexpr int64_t kFirstBufferWaitNs = 200000000;

// The group that may read and write the device at path, where it is
// not root's and this process is not in it: the group the user would
// join. Empty where joining a group would not help.
std::string GroupToJoin(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_gid == 0 ||
      (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) {
    return "";
  }
  if (getegid() == st.st_gid) return "";
  std::vector<gid_t> groups(256);
  int count = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i) {
    if (groups[i] == st.st_gid) return "";
  }
  group* entry = getgrgid(st.st_gid);
  return entry != nullptr && entry->gr_name != nullptr ? entry->gr_name : "";
}

// A device that cannot be opened, as the one line that refuses it: what
// the user can do is added where the reason alone does not say.
std::string OpenProblem(const SerialLine& line) {
  switch (line.errorNumber()) {
    case EACCES:
    case EPERM: {
      std::string group = GroupToJoin(line.path());
      if (!group.empty()) {
        return line.error() + " (the group " + group +
               " owns it: sudo usermod -aG " + group +
               " $USER, then log in again)";
      }
      return line.error() +
             " (serial ports belong to the dialout group: sudo usermod -aG "
             "dialout $USER, then log in again)";
    }
    case EBUSY:
      return line.error() + " (another program holds the port)";
    default:
      return line.error();
  }
}

// What the first port's input lines did while RTS supplied them: a line
// a paddle's contact is wired to reads high at rest, low while closed; one
// the adapter does not bring out reads low throughout.
std::vector<std::string> LinesReport(const std::string& path, uint8_t high,
                                     uint8_t low) {
  if ((high | low) == 0) return {};
  std::string seen = path + " with RTS raised:";
  std::vector<uint8_t> carriers;
  for (uint8_t line : kInputLineOrder) {
    bool h = (high & line) != 0;
    bool l = (low & line) != 0;
    seen += std::string(line == kLineRi ? " " : ", ") + LineName(line) +
            (h && l ? " high and low"
             : h    ? " always high"
                    : " always low");
    if (h) carriers.push_back(line);
  }
  std::vector<std::string> report = {seen};
  if (carriers.size() >= 2) {
    std::string names;
    for (uint8_t line : carriers) {
      names += std::string(names.empty() ? "" : ", ") + LineName(line);
    }
    report.push_back("lines that can carry the paddle's contacts: " + names +
                     " (--lines=" + LineName(carriers[0]) + "," +
                     LineName(carriers[1]) + " takes the first two)");
  }
  return report;
}

// A thread's scheduling as the verbose report gives it; -1 for a thread
// not known yet.
std::string PriorityText(int priority) {
  if (priority < 0) return "no call yet";
  if (priority == 0) return "normal priority";
  return "SCHED_FIFO " + std::to_string(priority);
}

// A fresh seed for the random numbers: the time of day in microseconds.
uint32_t TimeOfDaySeed() {
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(now.tv_sec * 1000000 + now.tv_usec);
}

// A console line on standard output, in the terminal's UTF-8.
void PrintLine(const std::string& text) {
  std::string line = Cp437ToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

LinuxConfig ConfigFromOptions(const ProgramOptions& options) {
  return LinuxConfig{.com1 = options.com1,
                     .com2 = options.com2,
                     .keyboardPaddle = options.keyboardPaddle,
                     .lines = options.lines,
                     .midiPaddle = options.midiPaddle,
                     .midiPort = options.midiPort,
                     .audio = options.audio,
                     .soundApi = options.soundApi,
                     .jackName = options.jackName,
                     .lamp = options.lamp,
                     .lampWithoutSound = !options.noLamp,
                     .verbose = options.verbose,
                     .args = options.positional};
}

LinuxPlatform::LinuxPlatform(LinuxConfig config)
    : config_(std::move(config)),
      tick_([this] { Tick(); }),
      com1_(config_.com1),
      com2_(config_.com2),
      program_(config_.args),
      random_(&TimeOfDaySeed) {
  lampOn_.store(config_.lamp);
  if (!ImaginaryPorts()) {
    // The tick reads a quick serial device itself, just before each step.
    com1_.OfferTickReads();
    com2_.OfferTickReads();
    tick_.SetPrelude([this] {
      com1_.ReadForTick();
      com2_.ReadForTick();
    });
  }
  BlankVideo(video_);
}

LinuxPlatform::~LinuxPlatform() { Shutdown(); }

void LinuxPlatform::Start() {
  sidetone_.SetJackClientName(config_.jackName);
  tick_.Start();
}

void LinuxPlatform::OpenSound() {
  if (soundTried_) return;
  soundTried_ = true;
  if (config_.audio && !sidetone_.Open(config_.soundApi, &soundProblem_)) {
    // Said now, while the console is still the user's; the screen the
    // program sets up next would hide it, and giving the terminal back
    // shows it again. Without sound the lamp stands in for the speaker.
    bool lamp = config_.lampWithoutSound && !lampOn_.load();
    if (lamp) lampOn_.store(true);
    std::fprintf(stderr, "%s: no sidetone: %s%s\n", config_.programName.c_str(),
                 soundProblem_.c_str(),
                 lamp ? "; the lamp in the bottom right corner shows the "
                        "tones instead (--no-lamp turns it off)"
                      : "");
  }
  if (sidetone_.open()) {
    // The tick goes above the sound system, so its first buffer shows on
    // which thread and at what priority the sound system calls us; it
    // comes within a period or two.
    sidetone_.AwaitFirstBuffer(MonotonicNs() + kFirstBufferWaitNs);
    tick_.SetPriority(TickPriorityAbove(sidetone_.CallbackPriority()));
  }
}

void LinuxPlatform::Tick() {
  AssertTickExcluded();
  if (config_.keyboardPaddle) terminal_.OnTick();
  vector_.RunHandler();
  // The step under way is counted once it is done.
  PlayStationSchedule(TicksPassed() + 1);
}

// --- Serial port. ---

SerialLine& LinuxPlatform::LineAt(uint16_t portBase) {
  return portBase == kSecondPort ? com2_ : com1_;
}

const SerialLine& LinuxPlatform::line(uint16_t portBase) const {
  return portBase == kSecondPort ? com2_ : com1_;
}

bool LinuxPlatform::OpenSerialPort(uint16_t portBase, std::string* error) {
  if (ImaginaryPorts()) return true;
  SerialLine& line = LineAt(portBase);
  bool& tried = portBase == kSecondPort ? com2Tried_ : com1Tried_;
  tried = true;
  if (line.Open()) return true;
  *error = OpenProblem(line);
  return false;
}

SerialLine& LinuxPlatform::OpenedLine(uint16_t portBase) {
  SerialLine& line = LineAt(portBase);
  // Opening may take a while (a USB adapter waking up), so the tick never
  // does it; the foreground always touches the port before the handler
  // is installed.
  bool tried = portBase == kSecondPort ? com2Tried_ : com1Tried_;
  std::string error;
  if (!tried && !TickClock::OnTickThread() &&
      !OpenSerialPort(portBase, &error)) {
    // A paddle behind a device that is not there would read as both
    // contacts closed. The trainer's first use comes before its screen,
    // so the line is all that the console shows.
    WriteErrorLine(error);
    EndProgram(1);
  }
  return line;
}

uint8_t LinuxPlatform::ImaginaryStatus(uint16_t portBase) {
  bool dot, dash;
  if (config_.midiPaddle) {
    if (!TickClock::OnTickThread() && !midiTried_) {
      midiTried_ = true;
      midi_.Open(config_.midiPort);
    }
    // An input that could not be opened is nothing attached.
    if (!midi_.isOpen()) return 0;
    dot = midi_.DotClosed();
    dash = midi_.DashClosed();
  } else {
    dot = terminal_.DotContactClosed();
    dash = terminal_.DashContactClosed();
  }
  // Such a paddle behaves like a real one: supplied from RTS.
  uint8_t control = ReadModemControl(portBase);
  if ((control & kLineRts) == 0) return 0;
  return kKeyerLines & ~ClosedKeyerLines(dot, dash);
}

void LinuxPlatform::NoteLines(uint8_t status) {
  // Opening the port raised DTR for a moment, which an adapter may show
  // on DSR: the first moments say nothing of the wiring.
  constexpr int64_t kSettleNs = 100 * 1000000;
  int64_t now = MonotonicNs();
  int64_t from = 0;
  if (linesNotedFromNs_.compare_exchange_strong(from, now + kSettleNs)) return;
  if (now < from) return;
  seenHigh_.fetch_or(status & kInputLines, std::memory_order_relaxed);
  seenLow_.fetch_or(~status & kInputLines, std::memory_order_relaxed);
}

uint8_t LinuxPlatform::ReadModemStatus(uint16_t portBase) {
  if (ImaginaryPorts()) return ImaginaryStatus(portBase);
  SerialLine& line = OpenedLine(portBase);
  uint8_t status = line.status();
  if (portBase != kSecondPort && line.isOpen() && !line.lost() &&
      (line.control() & kLineRts) != 0) {
    NoteLines(status);
  }
  return StatusForKeyer(status, config_.lines);
}

uint8_t LinuxPlatform::ReadModemControl(uint16_t portBase) {
  if (!ImaginaryPorts()) return LineAt(portBase).control();
  return imaginaryControl_[PortIndex(portBase)].load();
}

void LinuxPlatform::WriteModemControl(uint16_t portBase, uint8_t value) {
  if (!ImaginaryPorts()) {
    OpenedLine(portBase).WriteControl(value);
    return;
  }
  imaginaryControl_[PortIndex(portBase)].store(value);
}

// --- Speaker. ---

void LinuxPlatform::ToneOn(uint16_t hz) { sidetone_.ToneOn(hz); }
void LinuxPlatform::ToneOff() { sidetone_.ToneOff(); }

// --- Time and the timer interrupt. ---

const uint8_t* LinuxPlatform::ShownVideo() {
  if (!lampOn_.load()) return video_;
  bool lit = LampLit();
  lampShown_.store(lit);
  std::memcpy(shown_, video_, kVideoBytes);
  // The last cell of the status row, which no text of the trainer's
  // reaches; its attribute stays the row's.
  if (lit) shown_[kVideoBytes - 2] = kLampGlyph;
  return shown_;
}

bool LinuxPlatform::Housekeeping() {
  if (!screenStarted_) return true;
  bool shown =
      terminal_.Present(ShownVideo(), cursorCol_, cursorRow_, cursorShape_);
  int signal = terminal_.TerminationSignal();
  if (signal != 0) EndProgram(128 + signal);
  return shown;
}

void LinuxPlatform::WaitUntil(const std::function<bool()>& ready) {
  while (!ready()) {
    // Only the foreground writes the screen, so what it shows before going
    // to sleep stays true until it wakes; the tick wakes it early for what
    // it must look after meanwhile.
    uint64_t redrawAt =
        Housekeeping() ? UINT64_MAX : TicksPassed() + kRedrawTicks;
    tick_.WaitUntil([&] {
      return ready() || terminal_.NeedsForeground() ||
             TicksPassed() >= redrawAt || LampLit() != lampShown_.load();
    });
  }
}

void LinuxPlatform::DelayMs(int ms) {
  if (ms <= 0) return;
  int64_t deadline = MonotonicNs() + int64_t{ms} * 1000000;
  // In slices of a tick, so that the screen and the signals are looked
  // after during a long delay too.
  for (;;) {
    Housekeeping();
    int64_t now = MonotonicNs();
    if (now >= deadline) return;
    SleepUntilNs(std::min(deadline, now + TickClock::kPeriodNs));
  }
}

LocalTime LinuxPlatform::LocalTimeNow() { return SystemLocalTime(); }

void LinuxPlatform::SetTimerDivisor(uint16_t divisor) {
  // The tick stays at its 3414 us whatever the program asks.
  divisor_.store(divisor);
}

void LinuxPlatform::ChainToPrevious(TickHandler previous) {
  if (previous != nullptr) previous();
}

// --- Keyboard and screen. ---

void LinuxPlatform::EnsureScreen() {
  if (screenStarted_ || screenFailed_) return;
  // Only now: a start-up failure before the screen says only its own line.
  OpenSound();
  std::string error;
  if (!StartScreen(&error)) {
    screenFailed_ = true;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: no screen: %s\n", config_.programName.c_str(),
                 error.c_str());
    EndProgram(1);
  }
}

bool LinuxPlatform::StartScreen(std::string* error) {
  if (screenStarted_) return true;
  if (!terminal_.Start(error)) return false;
  screenStarted_ = true;
  return true;
}

bool LinuxPlatform::BreakFlag() {
  return screenStarted_ && terminal_.BreakFlag();
}

void LinuxPlatform::ClearBreakFlag() {
  if (screenStarted_) terminal_.ClearBreakFlag();
}

bool LinuxPlatform::KeyPressed() {
  return screenStarted_ && terminal_.KeyPressed();
}

int LinuxPlatform::StartMode() {
  EnsureScreen();
  return terminal_.StartMode();
}

void LinuxPlatform::SetTextMode(int) {
  EnsureScreen();
  BlankVideo(video_);
}

void LinuxPlatform::SetCursorPosition(int col, int row) {
  cursorCol_ = col;
  cursorRow_ = row;
}

void LinuxPlatform::WriteConsoleLine(const std::string& text) {
  if (screenStarted_) {
    heldLines_.push_back(text);
    return;
  }
  PrintLine(text);
  std::fflush(stdout);
}

void LinuxPlatform::WriteErrorLine(const std::string& text) {
  if (screenStarted_) {
    heldErrors_.push_back(text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", config_.programName.c_str(), text.c_str());
}

// --- Program. ---

std::vector<std::string> LinuxPlatform::Notes() const {
  std::vector<std::string> notes;
  // A device that could not be opened has ended the program at once; one
  // lost on the way is told here.
  for (const SerialLine* line : {&com1_, &com2_}) {
    if (!line->lost()) continue;
    notes.push_back(line->error());
    notes.push_back(line->errorNumber() == EIO
                        ? "the adapter was unplugged; its contacts read open "
                          "since"
                        : "its contacts read open since");
  }
  if (midiTried_ && !midi_.error().empty()) {
    notes.push_back(midi_.error());
    notes.push_back(config_.programName +
                    " --paddle=midi lists the MIDI inputs it sees");
  }
  return notes;
}

std::vector<std::string> LinuxPlatform::Report() const {
  std::vector<std::string> lines;
  char text[200];
  TickClock::Counters c = tick_.counters();
  std::snprintf(text, sizeof text,
                "tick: %llu ticks, %llu late, %llu dropped, worst %.3f ms "
                "late, %s",
                static_cast<unsigned long long>(c.ticks),
                static_cast<unsigned long long>(c.late),
                static_cast<unsigned long long>(c.skipped),
                c.worstLatenessNs / 1e6, PriorityText(c.priority).c_str());
  lines.push_back(text);
  if (!terminal_.note().empty()) lines.push_back(terminal_.note());
  if (sidetone_.open()) {
    std::snprintf(text, sizeof text,
                  "sound: %s, device %s, %.0f Hz, %.1f ms output latency, "
                  "%llu underflows, callback at %s",
                  sidetone_.apiName().c_str(), sidetone_.deviceName().c_str(),
                  sidetone_.sampleRate(), sidetone_.outputLatency() * 1000,
                  static_cast<unsigned long long>(sidetone_.underflows()),
                  PriorityText(sidetone_.CallbackPriority()).c_str());
  } else {
    std::snprintf(text, sizeof text, "sound: none%s%s",
                  soundProblem_.empty() ? "" : ", ", soundProblem_.c_str());
  }
  lines.push_back(text);
  if (com1_.isOpen()) {
    for (const std::string& line :
         LinesReport(com1_.path(), seenHigh_.load(), seenLow_.load())) {
      lines.push_back(line);
    }
  }
  for (const SerialLine* line : {&com1_, &com2_}) {
    if (!line->isOpen()) continue;
    std::snprintf(text, sizeof text, "%s: %llu polls, change notification %s%s",
                  line->path().c_str(),
                  static_cast<unsigned long long>(line->polls()),
                  line->modemWaitTrusted() ? "used" : "not relied on",
                  line->tickReads() ? ", read before each tick" : "");
    lines.push_back(text);
  }
  if (midi_.isOpen()) {
    std::snprintf(text, sizeof text, "midi: %s, %llu messages",
                  midi_.inputName().c_str(),
                  static_cast<unsigned long long>(midi_.messages()));
    lines.push_back(text);
  }
  return lines;
}

void LinuxPlatform::Shutdown() {
  terminal_.Stop();
  tick_.Stop();
  sidetone_.Close();
  com1_.Close();
  com2_.Close();
  midi_.Close();
}

void LinuxPlatform::EndProgram(int code) {
  if (TickClock::OnTickThread()) {
    // Nothing can be undone from inside the tick; leave at once.
    Terminal::RestoreAfterSignal();
    std::_Exit(code);
  }
  program_.RunExitProcedures();
  std::vector<std::string> report;
  if (config_.verbose) report = Report();
  Shutdown();
  for (const std::string& line : heldLines_) PrintLine(line);
  std::fflush(stdout);
  for (const std::string& line : heldErrors_) {
    std::fprintf(stderr, "%s: %s\n", config_.programName.c_str(), line.c_str());
  }
  for (const std::string& note : Notes()) {
    std::fprintf(stderr, "%s: %s\n", config_.programName.c_str(), note.c_str());
  }
  for (const std::string& line : report) {
    std::fprintf(stderr, "%s: %s\n", config_.programName.c_str(), line.c_str());
  }
  std::exit(code);
}

}  // namespace paxmere
