/*
 * Resets the console's modules first, then language and texts.
 */
#include "runtime/runtime_testutil.h"

#include "console/screen_testutil.h"
#include "runtime/messages.h"

namespace paxmere {

void ResetRuntimeModules() {
  ResetConsoleModules();
  InitMessages();
}

}  // namespace paxmere
