/*
 * Keeps pair numbers in a table indexed by both colours, filling an entry at its first request.
 */
#include "platform/linux/colour_pairs.h"

namespace paxmere {

ColourPairs::ColourPairs(int available, DefinePair define)
    : available_(available), define_(define) {}

int ColourPairs::PairFor(int foreground, int background) {
  if (foreground < 0 || foreground > 15 || background < 0 || background > 15) {
    return 0;
  }
  int16_t& pair = pairs_[foreground][background];
  // Once numbers run out the entry stays 0.
  if (pair == 0 && next_ < available_) {
    pair = static_cast<int16_t>(next_++);
    define_(pair, foreground, background);
  }
  return pair;
}

}  // namespace paxmere
