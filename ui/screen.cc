/*
 * Keeps only the open flag of a window up to date; the drawing and saving calls do nothing.
 */
#include "ui/screen.h"

namespace paxmere {

bool monoDisplay = false;
uint16_t screenSegment = 0xB800;

void InitVideo() {}
// Foreground 15 on background 1 gives 1 * 16 + 15 = 0x1F.
uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>(background * 16 + foreground);
}
void SetColourScheme(bool) {}
uint8_t Colour(ColourRole) { return 0x07; }
void OpenWindow(Window* win) { win->isOpen = true; }
void CloseWindow(Window* win) { win->isOpen = false; }
void SaveRegion(Window*) {}
void RestoreRegion(Window*) {}
void WriteAt(int, int, const ShortString&, uint8_t) {}
void DrawBackdrop(const ShortString&) {}

}  // namespace paxmere
