// Everything the trainer keeps while it runs, in the pieces its rooms
// define: PaxmereMain builds it afresh for every run and hands each
// exercise and menu the pieces it reads or changes, so that no run, and
// no test, finds what another left behind.

#ifndef PAXMERE_APP_TRAINER_H_
#define PAXMERE_APP_TRAINER_H_

#include "app/settings.h"
#include "base/short_string.h"

namespace paxmere {

struct Trainer {
  Settings settings;
  // The configuration file: the first command-line argument and ".CFG".
  ShortString configFileName;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_TRAINER_H_
