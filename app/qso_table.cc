/*
 * Fills the shared QSO table from a text file, one line to an entry, with QsoCount telling how
 * many entries hold.
 */
#include "app/qso_table.h"

#include "app/file_bounds.h"
#include "app/setting_file.h"
#include "app/settings.h"
#include "screen/text_file.h"

namespace paxmere {

CallSign QsoTable[kQsoEntries];
int16_t QsoCount = 0;

void LoadQsoFile(const ShortString& qsoFile) {
  TextFile file;
  if (!OpenSettingFile(qsoFile, ".QSO", kMaxQsoListBytes, &file)) {
    // The old entries stay in the table; only the count says that none is loaded.
    QsoCount = 0;
    return;
  }
  int count = 0;
  while (!file.AtEnd() && count < kQsoEntries) {
    QsoTable[count++] = file.ReadLine(kCallLength);
  }
  QsoCount = static_cast<int16_t>(count);
  file.Close();
}

}  // namespace paxmere
