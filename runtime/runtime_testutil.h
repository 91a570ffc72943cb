// Test helpers of the runtime layer: ResetRuntimeModules puts the
// program's services and its texts (and the console's modules below) back
// as a program finds them.

#ifndef PAXMERE_RUNTIME_RUNTIME_TESTUTIL_H_
#define PAXMERE_RUNTIME_RUNTIME_TESTUTIL_H_

namespace paxmere {

// The English texts; and the console's modules.
// Needs a host.
void ResetRuntimeModules();

}  // namespace paxmere

#endif  // PAXMERE_RUNTIME_RUNTIME_TESTUTIL_H_
