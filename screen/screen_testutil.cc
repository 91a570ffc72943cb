/*
 * Brings the screen modules to a known state for a test and reads video memory back cell by cell.
 * A cell is two bytes, character then attribute, and a row is 160 bytes; columns and rows count
 * from 1.
 */
#include "screen/screen_testutil.h"

#include "keyer/keyer_testutil.h"
#include "platform/platform.h"
#include "screen/console.h"
#include "screen/messages.h"
#include "screen/screen.h"
#include "screen/text_file.h"

namespace paxmere {

void ResetScreenModules() {
  ResetKeyerModules();
  InitMessages();
  InitVideo();
  // Set after the modules are initialised, so a test starts with these values whatever the last
  // one left.
  SetColourScheme(true);
  TextAttribute = 0x07;
  SetTextWindow(1, 1, kScreenColumns, kScreenRows);
}

uint8_t CharAt(int col, int row) {
  return Host().VideoMemory()[(row - 1) * 160 + (col - 1) * 2];
}

uint8_t AttrAt(int col, int row) {
  return Host().VideoMemory()[(row - 1) * 160 + (col - 1) * 2 + 1];
}

std::string RowText(int row, int first, int last) {
  std::string text;
  for (int col = first; col <= last; ++col) text += char(CharAt(col, row));
  return text;
}

void FillScreenWithPattern() {
  uint8_t* video = Host().VideoMemory();
  for (int i = 0; i < kVideoBytes; ++i) video[i] = uint8_t(i * 7 + i / 160);
}

}  // namespace paxmere
