// Test helpers of the Morse layer: ResetMorseModules puts the decoding
// tree and the sender (and every module below) back as a program finds
// them. The helpers of the dialogs and the trainer build on it.

#ifndef PAXMERE_MORSE_MORSE_TESTUTIL_H_
#define PAXMERE_MORSE_MORSE_TESTUTIL_H_

namespace paxmere {

// The decoding tree built, the sender's progress cleared; and the modules
// of the runtime, the console and the keyer. Needs a host.
void ResetMorseModules();

}  // namespace paxmere

#endif  // PAXMERE_MORSE_MORSE_TESTUTIL_H_
