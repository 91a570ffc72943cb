/*
 * After the settings' machine is set up, puts the drill records back to their defaults and zeroes
 * the QSO count.
 */
#include "app/records/records_machine_testutil.h"

#include "app/records/drill_log.h"
#include "app/records/qso_table.h"

namespace paxmere {

RecordsMachine::RecordsMachine(SimPlatform* platform)
    : SettingsMachine(platform) {
  ClearLog();
  drillTotals = DrillTotals();
  drillDetails = DrillDetails();
  logFileNumber = 1;
  QsoCount = 0;
}

}  // namespace paxmere
