// Cell-level access to the platform's screen memory for the console and the
// window toolkit. Every access is bounds-checked: bytes that an offset
// places outside the screen are dropped on writing and read as 0, so no
// caller's position can reach memory beyond the screen.

#ifndef PAXMERE_CONSOLE_VIDEO_MEMORY_H_
#define PAXMERE_CONSOLE_VIDEO_MEMORY_H_

#include <cstdint>

namespace paxmere {

// Byte offset of the cell at col, row (1-based), 160 bytes a row. May lie
// outside the screen; the accessors below clip.
inline int CellOffset(int col, int row) {
  return (row - 1) * 160 + (col - 1) * 2;
}

void PutCell(int offset, uint8_t character, uint8_t attribute);
// Copies count bytes from screen memory at offset into out, or from in into
// screen memory at offset; bytes outside the screen are skipped.
void CopyFromScreen(int offset, int count, uint8_t* out);
void CopyToScreen(int offset, int count, const uint8_t* in);

}  // namespace paxmere

#endif  // PAXMERE_CONSOLE_VIDEO_MEMORY_H_
