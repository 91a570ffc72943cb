/*
 * Each window goes through one cycle: OpenWindow works out the geometry, copies the cells about to
 * be covered into the Window through SaveRegion and draws over them piece by piece, and
 * CloseWindow copies them back. The pieces are drawn in the global TextAttribute, which is
 * therefore switched before a piece that needs another colour. A window remembers just the cells
 * it found on opening, so overlapping windows have to be closed in reverse order. Colours come
 * from one active role table that SetColourScheme replaces as a whole.
 */
#include "console/screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/console.h"
#include "console/text_format.h"
#include "console/video_memory.h"
#include "platform/platform.h"

namespace paxmere {

bool monoDisplay = false;

namespace {

constexpr uint8_t kShade = 0xB0;
constexpr int kTitleBoxWidth = 38;

// Attributes of the roles in the order of ColourRole.
constexpr std::array<uint8_t, kColourRoles> kColourScheme = {
    0x01, 0x1F, 0x0F, 0x3F, 0x0F, 0x1E, 0x1F, 0x7F, 0x7F, 0x4F, 0x4F};
constexpr std::array<uint8_t, kColourRoles> kBlackAndWhite = {
    0x07, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x70, 0x07, 0x70};

// The active table. Replacing it affects later drawing only; cells already on the screen keep
// their attributes.
std::array<uint8_t, kColourRoles> roles = kColourScheme;

struct FrameChars {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameChars FrameFor(int kind) {
  if (kind == frameSingle) {
    return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
  }
  return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
}

// Puts the title into the top frame line; when the free space is odd the
// extra column lies left of the title.
std::string PlaceTitle(const std::string& line, const ShortString& title) {
  if (title.empty()) return line;
  int length = title.size();
  // OpenWindow makes the line at least two cells longer than the title, so pad is at least 1 and
  // both corners survive. A 20-cell line with the 11-cell title " Main menu " has 9 free, rounded
  // up to 10, so pad is 5: the corner and four line characters on the left, three and the corner
  // on the right.
  int pad = static_cast<int>(line.size()) - length;
  if (pad % 2 != 0) ++pad;
  pad /= 2;
  std::string placed = line.substr(0, pad);
  placed += title.view();
  if (pad + length < static_cast<int>(line.size())) {
    placed += line.substr(pad + length, 100);
  }
  return placed;
}

// Writes a piece of a window at screen column col, row through the console.
// A piece that would leave the screen, or reach its last cell (where the
// console would scroll the whole screen up), goes straight into screen
// memory instead, cut at the screen's edges.
void DrawPiece(int col, int row, std::string_view text) {
  int last = col + static_cast<int>(text.size()) - 1;
  bool fits = col >= 1 && row >= 1 && row <= kScreenRows &&
              last <= kScreenColumns &&
              !(row == kScreenRows && last == kScreenColumns);
  if (fits) {
    GotoColRow(col, row);
    Write(text);
    return;
  }
  if (row < 1 || row > kScreenRows) return;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    // The column has to be tested here because PutCell checks only the byte offset: column 81 of a
    // row has the same offset as column 1 of the next.
    if (col + i < 1 || col + i > kScreenColumns) continue;
    PutCell(CellOffset(col + i, row), static_cast<uint8_t>(text[i]),
            TextAttribute);
  }
}

}  // namespace

void InitVideo() {
  monoDisplay = StartMode() == 7;
  SetTextMode(monoDisplay ? 2 : 3);
}

void SetCursor(bool visible) {
  uint16_t shape = 0x0E0E;
  if (visible) shape = monoDisplay ? 0x0C0D : 0x0607;
  Host().SetCursorShape(shape);
}

uint8_t MakeAttribute(int foreground, int background) {
  // Foreground 15 on background 4 gives 79, or 0x4F. The foreground must stay within 0 to 15, or
  // it carries into the background.
  return static_cast<uint8_t>(background * 16 + foreground);
}

void SetColourScheme(bool colour) {
  roles = colour ? kColourScheme : kBlackAndWhite;
}

uint8_t Colour(ColourRole role) { return roles[static_cast<int>(role)]; }

void OpenWindow(Window* win) {
  if (!win->title.empty()) win->title = " " + win->title + " ";
  // "Settings" has 10 characters with its blanks, so a width of 5 becomes 12. Even without a title
  // the width is at least 2, which keeps innerW from going negative as a string length.
  win->width = std::max(win->width, win->title.size() + 2);
  win->right = win->left + win->width - 1;
  win->bottom = win->top + win->height - 1;
  win->innerLeft = win->left + 1;
  win->innerTop = win->top + 1;
  int innerW = win->right - win->left - 1;
  int innerH = win->bottom - win->top - 1;

  FrameChars f = FrameFor(win->frameKind);
  std::string horizontal(innerW, f.horizontal);
  std::string top = f.topLeft + horizontal + f.topRight;
  std::string blanks(innerW, ' ');
  std::string bottom = f.bottomLeft + horizontal + f.bottomRight;

  // Must follow the geometry, which sets what is saved, and precede the first DrawPiece, or the
  // window would save its own frame.
  SaveRegion(win);
  TextAttribute = win->frameAttribute;

  DrawPiece(win->left, win->top, PlaceTitle(top, win->title));
  for (int i = 1; i <= innerH; ++i) {
    DrawPiece(win->left, win->top + i, std::string_view(&f.vertical, 1));
    TextAttribute = win->interiorAttribute;
    DrawPiece(win->innerLeft, win->top + i, blanks);
    TextAttribute = win->frameAttribute;
    DrawPiece(win->right, win->top + i, std::string_view(&f.vertical, 1));
  }
  DrawPiece(win->left, win->bottom, bottom);

  if (!win->footer.empty()) {
    win->footer = Centre(win->footer, win->width - 2);
    TextAttribute = Colour(ColourRole::StatusBar);
    DrawPiece(win->innerLeft, win->bottom - 1, win->footer.view());
  }
  TextAttribute = Colour(ColourRole::WindowText);
  win->isOpen = true;
}

void CloseWindow(Window* win) {
  if (!win->isOpen) return;
  RestoreRegion(win);
  win->isOpen = false;
}

void SaveRegion(Window* win) {
  int rows = std::max(win->bottom - win->top + 1, 0);
  int rowBytes = std::max(win->right - win->left + 1, 0) * 2;
  win->savedSize = rows * rowBytes;
  win->savedCells.assign(win->savedSize, 0);
  for (int i = 0; i < rows; ++i) {
    // Both copies use the same offsets, so a row that runs past column 80 saves and later restores
    // the same cells at the start of the next row. Bytes beyond the screen are saved as 0 and
    // dropped on restoring.
    CopyFromScreen(CellOffset(win->left, win->top + i), rowBytes,
                   win->savedCells.data() + i * rowBytes);
  }
}

void RestoreRegion(Window* win) {
  int rows = std::max(win->bottom - win->top + 1, 0);
  int rowBytes = std::max(win->right - win->left + 1, 0) * 2;
  // Keeps the copy from reading past savedCells when it holds less than the present geometry
  // needs.
  if (static_cast<int>(win->savedCells.size()) < rows * rowBytes) return;
  for (int i = 0; i < rows; ++i) {
    CopyToScreen(CellOffset(win->left, win->top + i), rowBytes,
                 win->savedCells.data() + i * rowBytes);
  }
  win->savedCells.clear();
  win->savedCells.shrink_to_fit();
}

void WriteCentredLine(const Window& box, int* line, const ShortString& text) {
  GotoColRow(box.left + 1, *line);
  Write(Centre(text, kTitleBoxWidth));
  ++*line;
}

void WriteAt(int col, int row, const ShortString& text, uint8_t attr) {
  int offset = CellOffset(col, row);
  // Each cell is clipped separately, so a text that starts before the screen still shows its tail:
  // at column 0 of row 1, "xy" loses the x and puts the y in column 1.
  for (int i = 0; i < text.size(); ++i, offset += 2) {
    PutCell(offset, static_cast<uint8_t>(text[i]), attr);
  }
}

void DrawBackdrop(const ShortString& text) {
  uint8_t row[kScreenColumns * 2];
  for (int i = 0; i < kScreenColumns; ++i) {
    row[2 * i] = kShade;
    row[2 * i + 1] = Colour(ColourRole::Backdrop);
  }
  for (int r = 1; r < kScreenRows; ++r) {
    CopyToScreen(CellOffset(1, r), sizeof row, row);
  }
  for (int i = 0; i < kScreenColumns; ++i) {
    row[2 * i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
    row[2 * i + 1] = Colour(ColourRole::StatusBar);
  }
  // Copying into memory fills the last cell without the console scrolling the screen.
  CopyToScreen(CellOffset(1, kScreenRows), sizeof row, row);
}

}  // namespace paxmere
