#include "platform/linux/screen_painter.h"

#include <algorithm>
#include <cstring>

#include "base/cp437.h"

namespace paxmere {

namespace {

// Scan lines of the tallest character cell (the monochrome adapter's).
constexpr int kCellLines = 14;
constexpr int kCursorOff = 0x20;

}  // namespace

CursorLook CursorLookFor(uint16_t shape) {
  int start = shape >> 8;
  if ((start & kCursorOff) != 0) return CursorLook::kHidden;
  start &= 0x1F;
  if (start >= kCellLines) return CursorLook::kHidden;
  int end = shape & 0x1F;
  // A cursor from the top half of the cell down to its bottom is a block;
  // the usual one is a line or two at the bottom.
  return start < 4 && end > start ? CursorLook::kBlock : CursorLook::kNormal;
}

int ScreenPainter::Paint(const uint8_t* video, int col, int row,
                         uint16_t shape) {
  int width = 0;
  int height = 0;
  sink_->Size(&width, &height);
  if (width < kScreenColumns || height < kScreenRows) {
    // Asked again at each change of size, which the request shows.
    if (width != askedWidth_ || height != askedHeight_) {
      sink_->AskToEnlarge(width, height);
      sink_->Flush();
      askedWidth_ = width;
      askedHeight_ = height;
    }
    valid_ = false;
    originCol_ = -1;
    return 0;
  }
  askedWidth_ = 0;
  askedHeight_ = 0;
  int originCol = (width - kScreenColumns) / 2;
  int originRow = (height - kScreenRows) / 2;
  if (originCol != originCol_ || originRow != originRow_) {
    // What was drawn elsewhere would stay around the screen.
    sink_->Clear();
    originCol_ = originCol;
    originRow_ = originRow;
    valid_ = false;
  }
  int drawn = 0;
  for (int i = 0; i < kVideoBytes; i += 2) {
    if (valid_ && video[i] == shown_[i] && video[i + 1] == shown_[i + 1]) {
      continue;
    }
    int cell = i / 2;
    sink_->PutCell(originCol + cell % kScreenColumns,
                   originRow + cell / kScreenColumns, Cp437ToUnicode(video[i]),
                   video[i + 1]);
    ++drawn;
  }
  std::memcpy(shown_, video, kVideoBytes);
  bool repaint = !valid_;
  valid_ = true;
  col = std::clamp(col, 1, kScreenColumns);
  row = std::clamp(row, 1, kScreenRows);
  CursorLook look = CursorLookFor(shape);
  bool cursor_moved =
      col != cursorCol_ || row != cursorRow_ || look != cursorLook_;
  // Drawing a cell moves the terminal's cursor, so it is put back after
  // any drawing.
  if (drawn == 0 && !cursor_moved && !repaint) return 0;
  cursorCol_ = col;
  cursorRow_ = row;
  cursorLook_ = look;
  sink_->PlaceCursor(originCol + col - 1, originRow + row - 1, look);
  sink_->Flush();
  return drawn;
}

bool FramePacer::Due(int64_t now_us) {
  if (started_ && now_us - lastUs_ < intervalUs_) return false;
  started_ = true;
  lastUs_ = now_us;
  return true;
}

}  // namespace paxmere
