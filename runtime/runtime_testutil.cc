#include "runtime/runtime_testutil.h"

#include "console/screen_testutil.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"

namespace paxmere {

void ResetRuntimeModules() {
  ResetConsoleModules();
  InitMessages();
  IoResult();
}

}  // namespace paxmere
