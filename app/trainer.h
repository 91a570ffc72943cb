// Everything the trainer keeps while it runs, in the pieces its rooms
// define: PaxmereMain builds it afresh for every run and hands each
// exercise and menu the pieces it reads or changes, so that no run, and
// no test, finds what another left behind.

#ifndef PAXMERE_APP_TRAINER_H_
#define PAXMERE_APP_TRAINER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "app/course/course.h"
#include "app/main_menu.h"
#include "app/records/drill_log.h"
#include "app/records/qso_table.h"
#include "app/settings/settings.h"
#include "app/shared/prompt_voice.h"
#include "base/short_string.h"

namespace paxmere {

struct Trainer {
  Settings settings;
  // The configuration file: the first command-line argument and ".CFG".
  ShortString configFileName;
  // The Skill Drill's: the calls of the QSO file it last loaded, the
  // record of its last run, and the seed every run starts from (--seed).
  QsoCalls qsoCalls;
  DrillRecord drillRecord;
  std::optional<uint32_t> givenDrillSeed;
  // The course's: the signs missed and confused in its rounds.
  CourseRecord courseRecord;
  // The server "On the air" joins for this run (--net), in place of the
  // setting's; empty for the setting's.
  std::string netServer;
  // Where the server's token is read from (--net-token); empty for none.
  std::string netTokenFile;
  // The certificate authorities a tls:// server is verified against
  // besides the system's (--net-ca); empty for the system's alone.
  std::string netCaFile;
  // Fixed once the settings are read.
  PromptVoice promptVoice;
  MainMenuState mainMenuState;
};

}  // namespace paxmere

#endif  // PAXMERE_APP_TRAINER_H_
