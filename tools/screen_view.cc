/*
 * Answers questions about the screen from a private copy of the video memory. The queries go
 * through Version first, which rebuilds the row strings only when some byte, character or
 * attribute, has changed.
 */
#include "tools/screen_view.h"

#include <cstring>

#include "base/cp437.h"

namespace paxmere {

ScreenView::ScreenView(const uint8_t* video) : video_(video) {
  // Unlike any real memory, so that the first look copies it.
  std::memset(copy_, 0, sizeof(copy_));
  // Without this, a memory of all zeros would match the copy and leave rows_ empty.
  copy_[0] = static_cast<uint8_t>(~video_[0]);
}

uint64_t ScreenView::Version() {
  if (std::memcmp(copy_, video_, kVideoBytes) == 0) return version_;
  std::memcpy(copy_, video_, kVideoBytes);
  for (int row = 0; row < kScreenRows; ++row) {
    std::string& text = rows_[row];
    text.resize(kScreenColumns);
    for (int col = 0; col < kScreenColumns; ++col) {
      text[col] = static_cast<char>(copy_[(row * kScreenColumns + col) * 2]);
    }
  }
  return ++version_;
}

int ScreenView::RowShowing(std::string_view text) {
  Version();
  for (int row = 0; row < kScreenRows; ++row) {
    if (rows_[row].find(text) != std::string::npos) return row + 1;
  }
  return 0;
}

std::string_view ScreenView::Row(int row) {
  Version();
  return rows_[row - 1];
}

uint8_t ScreenView::Attribute(int col, int row) {
  Version();
  // A cell is its character byte, then its attribute: column 2 of row 1 reads byte 3.
  return copy_[((row - 1) * kScreenColumns + (col - 1)) * 2 + 1];
}

std::string ScreenView::Utf8() {
  Version();
  std::string text;
  for (const std::string& row : rows_) {
    text += Cp437ToUtf8(row);
    text += '\n';
  }
  return text;
}

}  // namespace paxmere
