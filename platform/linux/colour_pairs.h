// Curses colour pairs handed out on demand, one per foreground and
// background combination that the screen actually shows, so that a
// terminal with few pairs still shows every attribute the trainer uses.
// Owned by the curses screen.

#ifndef PAXMERE_PLATFORM_LINUX_COLOUR_PAIRS_H_
#define PAXMERE_PLATFORM_LINUX_COLOUR_PAIRS_H_

#include <cstdint>

namespace paxmere {

class ColourPairs {
 public:
  // Defines pair number pair as foreground on background in the terminal.
  using DefinePair = void (*)(int pair, int foreground, int background);

  // available: the terminal's number of pairs (pair 0 is its own default
  // colours and is never redefined).
  ColourPairs(int available, DefinePair define);

  // The pair showing foreground on background (curses colours 0-15),
  // defined at its first use. 0 when every pair is taken.
  int PairFor(int foreground, int background);

 private:
  int available_;
  DefinePair define_;
  int next_ = 1;
  int16_t pairs_[16][16] = {};  // 0 = not defined yet
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_COLOUR_PAIRS_H_
