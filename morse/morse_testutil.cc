/*
 * Resets the runtime first, then clears the sender's progress; a tree already built is kept.
 */
#include "morse/morse_testutil.h"

#include "morse/morse_code.h"
#include "morse/sender.h"
#include "runtime/runtime_testutil.h"

namespace paxmere {

void ResetMorseModules() {
  ResetRuntimeModules();
  BuildMorseTree();
  senderProgress = SenderProgress();
}

}  // namespace paxmere
