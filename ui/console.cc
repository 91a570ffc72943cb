/*
 * Text output does nothing here and the cursor always reads as column 1, row 1, while the video
 * mode and key polling go through Host().
 */
#include "ui/console.h"

#include "platform/platform.h"

namespace paxmere {

uint8_t TextAttribute = 0x07;

void SetTextWindow(int, int, int, int) {}
void ClearWindow() {}
void GotoColRow(int, int) {}
int CursorCol() { return 1; }
int CursorRow() { return 1; }
void Write(std::string_view) {}
void WriteChar(char) {}
void WriteLine() {}
int StartMode() { return Host().StartMode(); }
void SetTextMode(int mode) { Host().SetTextMode(mode); }
bool KeyPressed() { return Host().KeyPressed(); }

}  // namespace paxmere
