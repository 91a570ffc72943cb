#include "platform/linux/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/linux/curses_screen.h"
#include "platform/linux/key_parser.h"
#include "platform/linux/keyboard_paddle.h"
#include "platform/linux/realtime.h"
#include "platform/linux/screen_painter.h"

namespace paxmere {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Kitty keyboard flags: report event types (2), alternate keys (4, so
// shifted punctuation arrives as itself) and all keys as escape codes (8,
// which makes the modifier keys report too).
constexpr std::string_view kKittyPush = "\x1b[>14u";
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kFocusOn = "\x1b[?1004h";
constexpr std::string_view kFocusOff = "\x1b[?1004l";
// The kitty flags query, then the primary device attributes query, which
// every terminal answers: a flags answer before it means kitty's protocol.
constexpr std::string_view kKittyQuery = "\x1b[?u\x1b[c";
constexpr int kQueryTimeoutMs = 500;
// A lone Escape is given out after this much silence.
constexpr int kEscapeTimeoutMs = 50;

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int kEndSignals[] = {SIGTERM, SIGHUP};
const int kOtherSignals[] = {SIGINT, SIGWINCH};
constexpr int kSignalCount = 9;

// The bytes that give the screen back, built when the terminal is taken.
struct RestoreSequence {
  char bytes[512] = {};
  size_t length = 0;

  void Append(std::string_view more) {
    if (length + more.size() > sizeof bytes) return;
    std::memcpy(bytes + length, more.data(), more.size());
    length += more.size();
  }
  // A terminfo string, without its padding ("$<5>").
  void AppendCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = value; *p != '\0'; ++p) {
      const char* end =
          p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
      if (end != nullptr) {
        p = end;
      } else {
        Append(std::string_view(p, 1));
      }
    }
  }
};

// What signal handlers need: the started terminal's restore sequences and
// modes, and the flags they set. Only one Terminal is started at a time.
struct SignalState {
  std::atomic<bool> active{false};
  std::atomic<bool> restored{false};
  std::atomic<bool> resized{false};
  std::atomic<int> termination{0};
  std::atomic<KeyboardPaddle*> keyboard{nullptr};
  termios saved_modes{};
  // Two sequences, so that the one in use is never changed: the plain one
  // and, once the keyboard protocol is set, one that also resets it.
  RestoreSequence restores[2];
  std::atomic<int> restore_in_use{0};
  int signals[kSignalCount] = {};
  struct sigaction previous[kSignalCount] = {};
};

SignalState g_state;

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(kOut, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

const struct sigaction* PreviousAction(int sig) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_state.signals[i] == sig) return &g_state.previous[i];
  }
  return nullptr;
}

// Crashes: the terminal is given back, then the signal goes on to whatever
// handled it before (by default: the process ends, with a core).
void OnFatalSignal(int sig) {
  Terminal::RestoreAfterSignal();
  const struct sigaction* previous = PreviousAction(sig);
  if (previous != nullptr) sigaction(sig, previous, nullptr);
  raise(sig);
}

// SIGTERM and SIGHUP ask the platform to end the program through its exit
// procedures; a second one ends it at once.
void OnEndSignal(int sig) {
  int expected = 0;
  if (g_state.termination.compare_exchange_strong(expected, sig)) return;
  OnFatalSignal(sig);
}

void OnInterrupt(int) {
  KeyboardPaddle* keyboard = g_state.keyboard.load();
  if (keyboard != nullptr) keyboard->PressBreak();
}

void OnResize(int) { g_state.resized.store(true); }

void InstallHandlers() {
  int n = 0;
  auto install = [&n](int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    g_state.signals[n] = sig;
    sigaction(sig, &action, &g_state.previous[n]);
    ++n;
  };
  for (int sig : kFatalSignals) {
    install(sig, OnFatalSignal, SA_NODEFER | SA_RESETHAND);
  }
  for (int sig : kEndSignals) {
    // An ignored hang-up (nohup) stays ignored.
    struct sigaction now;
    sigaction(sig, nullptr, &now);
    if (now.sa_handler != SIG_IGN) install(sig, OnEndSignal, SA_RESTART);
  }
  install(kOtherSignals[0], OnInterrupt, SA_RESTART);
  install(kOtherSignals[1], OnResize, SA_RESTART);
}

void RemoveHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_state.signals[i] != 0) {
      sigaction(g_state.signals[i], &g_state.previous[i], nullptr);
      g_state.signals[i] = 0;
    }
  }
}

// Why the terminal TERM names cannot be driven, with that name.
std::string TerminalProblem(const char* problem) {
  const char* term = std::getenv("TERM");
  return std::string(problem) + " (TERM=" + (term != nullptr ? term : "") + ")";
}

// Whether terminfo has an entry for type.
bool Known(const char* type) {
  TERMINAL* before = cur_term;
  int status = 0;
  if (setupterm(type, kOut, &status) != OK) return false;
  del_curterm(cur_term);
  set_curterm(before);
  return true;
}

// The entry that drives TERM: its own, or xterm-256color for a member of
// the xterm family this machine has no entry for (kitty's xterm-kitty over
// SSH), which every such terminal speaks. note says which was taken.
std::string TerminalType(std::string* note) {
  const char* term = std::getenv("TERM");
  std::string type = term != nullptr ? term : "";
  const char* fallback = "xterm-256color";
  if (type.rfind("xterm-", 0) == 0 && !Known(type.c_str()) && Known(fallback)) {
    *note = "terminal: no terminfo entry for TERM=" + type + ", driven as " +
            fallback;
    return fallback;
  }
  return type;
}

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) &&
         value[0] != '\0';
}

// A screen needs the cursor placed anywhere: without cursor addressing
// (TERM=dumb) every row would pile up on the last line. A terminal that
// terminfo does not know passes here and is refused by newterm.
bool CanPlaceCursor(const char* type) {
  TERMINAL* before = cur_term;
  int status = 0;
  if (setupterm(type, kOut, &status) != OK) return true;
  const char* cup = tigetstr("cup");
  bool can = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  set_curterm(before);
  return can;
}

// The keyboard paddle's clock.
int64_t NowMs() { return MonotonicNs() / 1000000; }

// ncursesw draws the glyphs through the C library's multibyte conversion,
// which needs a UTF-8 character type; a plain "C" environment gets one.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

class Terminal::Impl {
 public:
  bool Start(std::string* error);
  void Stop();
  bool Present(const uint8_t* video, int col, int row, uint16_t shape);

  bool started = false;
  int startMode = 3;
  std::string note;
  KeyboardMode mode = KeyboardMode::kTypedLetters;
  LetterKeyer* typed = nullptr;
  KeyboardPaddle keyboard;
  std::atomic<uint8_t> typedContacts{0};  // bit 0 dot, bit 1 dash

 private:
  bool DetectKittyProtocol();
  void Dispatch(std::vector<KeyEvent>* events);
  // Passes the events held back meanwhile on, once the screen shows.
  void ReleaseHeld();
  void ReadInput();

  SCREEN* screen_ = nullptr;
  std::unique_ptr<CursesScreen> curses_;
  std::unique_ptr<ScreenPainter> painter_;
  FramePacer pacer_;
  KeyParser parser_;
  int wake_[2] = {-1, -1};
  std::thread reader_;
  // Set by the foreground while the screen asks to be enlarged; the input
  // thread then keeps the key events in held_ (its own).
  std::atomic<bool> holdKeys_{false};
  std::vector<KeyEvent> held_;
  // Whether the terminal has an alternate screen (smcup), and what clears
  // the screen at the end: before the alternate screen is left, or after
  // the end where there is none.
  bool alternate_ = false;
  RestoreSequence clear_;
};

bool Terminal::Impl::Start(std::string* error) {
  if (started) return true;
  if (g_state.active.load()) {
    *error = "the terminal is already in use by this program";
    return false;
  }
  if (!isatty(kIn) || !isatty(kOut)) {
    *error = "standard input and output must be a terminal";
    return false;
  }
  note.clear();
  std::string type = TerminalType(&note);
  if (!CanPlaceCursor(type.c_str())) {
    *error = TerminalProblem("this terminal cannot place the cursor");
    return false;
  }
  if (tcgetattr(kIn, &g_state.saved_modes) != 0) {
    *error = std::string("cannot read the terminal's modes: ") +
             std::strerror(errno);
    return false;
  }
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    *error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  UseUtf8Locale();
  // Before curses starts, so that it installs no handlers of its own.
  g_state.keyboard.store(&keyboard);
  g_state.termination.store(0);
  InstallHandlers();
  screen_ = newterm(type.empty() ? nullptr : type.c_str(), stdout, stdin);
  if (screen_ == nullptr) {
    RemoveHandlers();
    g_state.keyboard.store(nullptr);
    close(wake_[0]);
    close(wake_[1]);
    *error = TerminalProblem("ncurses cannot drive this terminal");
    return false;
  }
  raw();
  noecho();
  nonl();
  // Curses must not look at the keyboard: the input thread reads it.
  typeahead(-1);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  ColourDepth depth = StartColours();
  startMode = depth == ColourDepth::kMonochrome ? 7 : 3;
  curses_ = std::make_unique<CursesScreen>(depth);
  painter_ = std::make_unique<ScreenPainter>(curses_.get());
  // The alternate screen is in place before the keyboard protocol is set,
  // as kitty keeps one set of flags per screen.
  wclear(stdscr);
  wrefresh(stdscr);

  // Without an alternate screen the screen is the shell's own, and nothing
  // else takes the trainer's away; it is cleared in the default colours,
  // as a terminal clears in the colours in force. With one, the alternate
  // screen is emptied before it is left: when the size has changed since
  // it was entered, tmux brings the shell's screen back through a resize
  // of the alternate one, and what the trainer drew beyond the old size
  // stays in the shell's screen, its rows shifted.
  alternate_ = HasCapability("smcup");
  clear_ = RestoreSequence();
  clear_.AppendCapability("sgr0");
  clear_.AppendCapability("clear");
  RestoreSequence& plain = g_state.restores[0];
  plain = RestoreSequence();
  plain.AppendCapability("cnorm");
  plain.Append(std::string_view(clear_.bytes, clear_.length));
  plain.AppendCapability("rmcup");
  g_state.restore_in_use.store(0);
  g_state.restored.store(false);
  g_state.active.store(true);

  bool kitty = DetectKittyProtocol();
  if (kitty) {
    RestoreSequence& keys = g_state.restores[1];
    keys = RestoreSequence();
    keys.Append(kKittyPop);
    keys.Append(kFocusOff);
    keys.Append(std::string_view(plain.bytes, plain.length));
    g_state.restore_in_use.store(1);
    WriteAll(kKittyPush);
    WriteAll(kFocusOn);
  }
  mode = kitty ? KeyboardMode::kKeys : KeyboardMode::kTypedLetters;
  keyboard.TakeKeyReports(kitty);
  started = true;
  reader_ = std::thread([this] { ReadInput(); });
  return true;
}

bool Terminal::Impl::DetectKittyProtocol() {
  WriteAll(kKittyQuery);
  bool kitty = false;
  int64_t deadline = MonotonicNs() + int64_t{kQueryTimeoutMs} * 1000000;
  std::vector<KeyEvent> events;
  while (true) {
    int left_ms = static_cast<int>((deadline - MonotonicNs()) / 1000000);
    if (left_ms <= 0) break;
    pollfd in = {kIn, POLLIN, 0};
    if (poll(&in, 1, left_ms) <= 0) continue;
    char bytes[256];
    ssize_t n = read(kIn, bytes, sizeof bytes);
    if (n <= 0) break;
    events.clear();
    parser_.Feed(bytes, static_cast<size_t>(n), &events);
    bool answered = false;
    for (const KeyEvent& event : events) {
      if (event.kind == KeyEvent::Kind::kKittyFlags) kitty = true;
      if (event.kind == KeyEvent::Kind::kDeviceReply) answered = true;
    }
    Dispatch(&events);
    if (answered) break;
  }
  return kitty;
}

namespace {

// The break key ends the program even while the screen is hidden.
bool IsBreak(const KeyEvent& event) {
  if (event.kind == KeyEvent::Kind::kText) return event.code == 0x03;
  return event.kind == KeyEvent::Kind::kKey &&
         (event.modifiers & kModControl) != 0 &&
         (event.code == U'c' || event.code == U'C');
}

}  // namespace

void Terminal::Impl::Dispatch(std::vector<KeyEvent>* events) {
  int64_t now = NowMs();
  // Room for what a user types while looking for the window's corner.
  constexpr size_t kMaxHeld = 256;
  bool hold = holdKeys_.load();
  if (!hold) ReleaseHeld();
  for (const KeyEvent& event : *events) {
    bool key = event.kind == KeyEvent::Kind::kText ||
               event.kind == KeyEvent::Kind::kKey ||
               event.kind == KeyEvent::Kind::kCursor ||
               event.kind == KeyEvent::Kind::kOther;
    if (hold && key && !IsBreak(event)) {
      if (held_.size() < kMaxHeld) held_.push_back(event);
      continue;
    }
    keyboard.Handle(event, now);
  }
  events->clear();
}

void Terminal::Impl::ReleaseHeld() {
  if (held_.empty() || holdKeys_.load()) return;
  int64_t now = NowMs();
  for (const KeyEvent& event : held_) keyboard.Handle(event, now);
  held_.clear();
}

void Terminal::Impl::ReadInput() {
  std::vector<KeyEvent> events;
  bool escapePending = false;
  // While keys are held back, how often to look whether the screen shows.
  constexpr int kHeldLookMs = 20;
  while (true) {
    ReleaseHeld();
    pollfd fds[2] = {{kIn, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int timeout = escapePending    ? kEscapeTimeoutMs
                  : !held_.empty() ? kHeldLookMs
                                   : -1;
    int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (ready == 0) {
      if (!escapePending) continue;
      parser_.Flush(&events);
      Dispatch(&events);
      escapePending = false;
      continue;
    }
    char bytes[256];
    ssize_t n = read(kIn, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // The terminal has gone (hang-up): nothing more to read.
    if (n <= 0) return;
    parser_.Feed(bytes, static_cast<size_t>(n), &events);
    Dispatch(&events);
    escapePending = bytes[n - 1] == '\x1b';
  }
}

void Terminal::Impl::Stop() {
  if (!started) return;
  started = false;
  // The reader goes first; from then on only this thread touches the
  // terminal.
  char wake = 0;
  if (write(wake_[1], &wake, 1) < 0) {
    // The reader then ends when the terminal goes.
  }
  if (reader_.joinable()) reader_.join();
  close(wake_[0]);
  close(wake_[1]);
  bool restored = g_state.restored.exchange(true);
  g_state.active.store(false);
  if (!restored) {
    if (mode == KeyboardMode::kKeys) {
      WriteAll(kKittyPop);
      WriteAll(kFocusOff);
    }
    // endwin leaves the alternate screen; there is nothing to clear after.
    if (alternate_) WriteAll(std::string_view(clear_.bytes, clear_.length));
    endwin();
    if (!alternate_) WriteAll(std::string_view(clear_.bytes, clear_.length));
  }
  delscreen(screen_);
  screen_ = nullptr;
  painter_.reset();
  curses_.reset();
  tcsetattr(kIn, TCSANOW, &g_state.saved_modes);
  RemoveHandlers();
  g_state.keyboard.store(nullptr);
}

bool Terminal::Impl::Present(const uint8_t* video, int col, int row,
                             uint16_t shape) {
  if (!started) return true;
  if (g_state.resized.exchange(false)) {
    winsize size;
    if (ioctl(kOut, TIOCGWINSZ, &size) == 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    painter_->Invalidate();
  }
  if (!pacer_.Due(MonotonicNs() / 1000)) return false;
  painter_->Paint(video, col, row, shape);
  holdKeys_.store(painter_->askingToEnlarge());
  return true;
}

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}
Terminal::~Terminal() { Stop(); }

bool Terminal::Start(std::string* error) { return impl_->Start(error); }
void Terminal::Stop() { impl_->Stop(); }

void Terminal::RestoreAfterSignal() {
  if (!g_state.active.load() || g_state.restored.exchange(true)) return;
  const RestoreSequence& sequence =
      g_state.restores[g_state.restore_in_use.load()];
  WriteAll(std::string_view(sequence.bytes, sequence.length));
  tcsetattr(kIn, TCSANOW, &g_state.saved_modes);
}

bool Terminal::Present(const uint8_t* video, int col, int row, uint16_t shape) {
  return impl_->Present(video, col, row, shape);
}
int Terminal::StartMode() const { return impl_->startMode; }
std::string Terminal::note() const { return impl_->note; }
KeyboardMode Terminal::keyboard_mode() const { return impl_->mode; }
bool Terminal::BreakFlag() const { return impl_->keyboard.BreakFlag(); }
void Terminal::ClearBreakFlag() { impl_->keyboard.ClearBreakFlag(); }
bool Terminal::KeyPressed() const { return impl_->keyboard.KeyPressed(); }
void Terminal::DropTypedAhead() {
  if (impl_->typed != nullptr) impl_->typed->DropTypedAhead();
}
int Terminal::TerminationSignal() const { return g_state.termination.load(); }
bool Terminal::NeedsForeground() const {
  return g_state.termination.load() != 0 || g_state.resized.load();
}

void Terminal::SetLetterKeyer(LetterKeyer* typed) {
  impl_->typed = typed;
  impl_->keyboard.SetLetterKeyer(typed);
}

void Terminal::OnTick() {
  if (impl_->typed == nullptr) return;
  PaddleContacts contacts = impl_->typed->Tick();
  impl_->typedContacts.store(
      static_cast<uint8_t>((contacts.dot ? 1 : 0) | (contacts.dash ? 2 : 0)));
}

bool Terminal::DotContactClosed() const {
  return impl_->keyboard.DotHeld(NowMs()) ||
         (impl_->typedContacts.load() & 1) != 0;
}

bool Terminal::DashContactClosed() const {
  return impl_->keyboard.DashHeld(NowMs()) ||
         (impl_->typedContacts.load() & 2) != 0;
}

}  // namespace paxmere
