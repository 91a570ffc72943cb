// The terminal the trainer runs in: it shows the text screen's memory
// through ncurses, reads the keyboard (break key, keystrokes and the
// keyboard paddle) and gives the terminal back as it was at every end.
// The Linux platform owns one. Its foreground calls Present before it
// waits; its tick thread calls OnTick before the tick handler, reads the
// two contact states and asks NeedsForeground.

#ifndef PAXMERE_PLATFORM_LINUX_TERMINAL_H_
#define PAXMERE_PLATFORM_LINUX_TERMINAL_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/letter_keyer.h"

namespace paxmere {

// How the keyboard drives the paddle contacts.
enum class KeyboardMode {
  // The terminal reports key presses and releases (kitty keyboard
  // protocol): Left Ctrl and '[' hold the dot contact, Right Ctrl and ']'
  // the dash contact (see KeyboardPaddle for when a lost release opens
  // one). Typed letters are keyed as well.
  kKeys,
  // The terminal reports typed characters only: each typed letter, digit
  // or punctuation mark is keyed by an operator at the keyer's own timing.
  // A key report that comes all the same moves no contact.
  kTypedLetters,
};

class Terminal {
 public:
  Terminal();
  ~Terminal();  // Stops.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal on standard input and output: full screen,
  // raw keyboard, keyboard protocol detected (this waits for the terminal's
  // answer, half a second at most). A terminal of the xterm family whose
  // entry this machine's terminfo lacks (kitty's, over SSH) is driven as
  // xterm-256color. The trainer's screen is cleared at every end: before
  // the alternate screen is left, or where there is none after the end,
  // so that none of it stays under the prompt. Installs
  // handlers for SIGINT (break), SIGTERM and SIGHUP (see TerminationSignal),
  // SIGWINCH, and the crash signals, which restore the terminal and then pass
  // the signal on to the handler installed before. False with a reason when
  // either is not a terminal, the terminal cannot place the cursor, or ncurses
  // fails; nothing is changed then.
  bool Start(std::string* error);
  // Gives the terminal back as it was before Start. Idempotent; called at
  // every program end. Not for signal handlers: see RestoreAfterSignal.
  void Stop();
  // The async-signal-safe part of Stop for fatal paths (a platform's own
  // crash handler may call it): restores the terminal's modes and screen
  // with precomputed sequences, once. Does nothing unless a Terminal is
  // started.
  static void RestoreAfterSignal();

  // --- Foreground (the platform's waits). ---

  // Shows kVideoBytes of screen memory with the cursor at col, row (1-based)
  // in the BIOS shape (0x0E0E hides it), centred in a larger terminal.
  // While a terminal too small for it asks to be enlarged, the keys typed
  // are held back, to be taken once the screen shows again. Redraws only
  // changed cells, at most about 60 times a second; calls in between are cheap
  // no-ops that are caught up by the next redraw, and return false: call again
  // within a sixtieth of a second or the last changes may stay unseen.
  bool Present(const uint8_t* video, int col, int row, uint16_t shape);
  // 7 when the terminal has no colours, else 3. With NO_COLOR a colour
  // terminal still gives 3 and shows the screen without colour, so that
  // the colour choice the user saved stays as it is.
  int StartMode() const;
  // What the end report should say about the terminal: the terminfo entry
  // used in place of TERM's missing one; empty when TERM's own is used.
  std::string note() const;
  KeyboardMode keyboard_mode() const;

  // Ctrl-C (and SIGINT) set the break flag; nothing is killed.
  bool BreakFlag() const;
  void ClearBreakFlag();
  // True once a key other than a paddle key has been pressed.
  bool KeyPressed() const;
  // Forgets the typed letters not yet begun (see LetterKeyer).
  void DropTypedAhead();
  // Non-zero after SIGTERM or SIGHUP: the signal number. The platform ends
  // the program through its exit procedures when it sees it; a second such
  // signal restores the terminal and ends the process at once.
  int TerminationSignal() const;
  // True when the foreground has something to do here that it would miss
  // while asleep: a termination signal to act on, a new window size to
  // draw for. Safe on any thread.
  bool NeedsForeground() const;

  // --- Tick thread. ---

  // The typed-letter operator that keys what is typed. Set before the
  // terminal is started and the tick thread runs; without one no letter
  // is keyed.
  void SetLetterKeyer(LetterKeyer* typed);
  // Advances the typed-letter operator by one tick. Call before the tick
  // handler, so that the contacts it sets are read in the same tick.
  void OnTick() REQUIRES(tickExcluded);
  // The contact states the port's status lines stand for: the dot contact
  // is the one wired to RI, the dash contact the one on DCD.
  bool DotContactClosed() const;
  bool DashContactClosed() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TERMINAL_H_
