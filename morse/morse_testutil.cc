/*
 * Gives each caller fresh module state, lower layers first.
 */
#include "morse/morse_testutil.h"

#include "morse/morse_code.h"
#include "morse/sender.h"
#include "screen/screen_testutil.h"

namespace paxmere {

void ResetMorseModules() {
  ResetScreenModules();
  BuildMorseTree();
  // Replaces the whole record, whereas ResetSenderProgress clears only three flags.
  senderProgress = SenderProgress();
}

}  // namespace paxmere
