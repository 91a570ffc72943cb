/*
 * Fills the caller's table one line at a time until the file or the table ends, and sets the count
 * last.
 */
#include "app/records/qso_table.h"

#include "app/settings/file_bounds.h"
#include "app/settings/setting_file.h"
#include "app/settings/settings.h"
#include "runtime/text_file.h"

namespace paxmere {

void LoadQsoFile(QsoCalls& calls, const ShortString& qsoFile) {
  TextFile file;
  if (!OpenSettingFile(qsoFile, ".QSO", kMaxQsoListBytes, &file)) {
    // Old entries stay in the table; only the zero count marks them as void.
    calls.QsoCount = 0;
    return;
  }
  int count = 0;
  while (!file.AtEnd() && count < kQsoEntries) {
    calls.QsoTable[count++] = file.ReadLine(kCallLength);
  }
  calls.QsoCount = static_cast<int16_t>(count);
  file.Close();
}

}  // namespace paxmere
