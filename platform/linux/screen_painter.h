// Keeps a terminal showing the text screen's memory: it compares the
// memory with what was drawn last and sends only the changed cells, places
// the cursor and shows or hides it by its BIOS shape, centres the screen
// in a larger terminal, asks for a larger window while the terminal is
// smaller than 80 x 25, and paces redraws.
// The Terminal drives it from Present with the curses screen as its sink;
// tests give it an in-memory sink.

#ifndef PAXMERE_PLATFORM_LINUX_SCREEN_PAINTER_H_
#define PAXMERE_PLATFORM_LINUX_SCREEN_PAINTER_H_

#include <cstdint>

#include "platform/platform.h"

namespace paxmere {

enum class CursorLook { kHidden, kNormal, kBlock };

// The look of a BIOS cursor shape (start scan line in the high byte, end in
// the low byte). A start line below the cell (0x0E0E) or with the "off" bit
// 0x20 hides it; one starting in the top half of the cell is a block.
CursorLook CursorLookFor(uint16_t shape);

// What the painter draws on. Columns and rows count from 0.
class CellSink {
 public:
  virtual ~CellSink() = default;
  // The terminal's size in cells now.
  virtual void Size(int* width, int* height) = 0;
  // One cell: a glyph (from code page 437) in a DOS attribute.
  virtual void PutCell(int column, int row, char32_t glyph,
                       uint8_t attribute) = 0;
  virtual void PlaceCursor(int column, int row, CursorLook look) = 0;
  // Clears the terminal and asks for one of at least 80 x 25; the terminal
  // now has width x height cells.
  virtual void AskToEnlarge(int width, int height) = 0;
  // Blanks every cell of the terminal (the screen is about to move).
  virtual void Clear() = 0;
  // Sends what was drawn to the terminal.
  virtual void Flush() = 0;
};

class ScreenPainter {
 public:
  explicit ScreenPainter(CellSink* sink) : sink_(sink) {}

  // Brings the sink up to date with video (kVideoBytes) and the cursor at
  // col, row (1-based) in shape. Returns the number of cells drawn.
  int Paint(const uint8_t* video, int col, int row, uint16_t shape);
  // Forgets what the sink shows, so the next Paint draws everything (after
  // a resize or anything else that spoilt the terminal's contents).
  void Invalidate() { valid_ = false; }
  // True while the last Paint asked for a larger terminal instead of
  // showing the screen.
  bool askingToEnlarge() const { return askedWidth_ != 0; }

 private:
  CellSink* sink_;
  bool valid_ = false;
  int askedWidth_ = 0;  // size shown in the request to enlarge; 0 none
  int askedHeight_ = 0;
  // Where the screen's top left cell stands on the terminal; -1 after a
  // request to enlarge, whose text must go.
  int originCol_ = 0;
  int originRow_ = 0;
  uint8_t shown_[kVideoBytes] = {};
  int cursorCol_ = 0;
  int cursorRow_ = 0;
  CursorLook cursorLook_ = CursorLook::kHidden;
};

// Lets through at most one redraw per interval.
class FramePacer {
 public:
  static constexpr int64_t kSixtiethUs = 16667;

  explicit FramePacer(int64_t interval_us = kSixtiethUs)
      : intervalUs_(interval_us) {}

  // True when a redraw may happen at now_us (a monotonic clock); it is then
  // counted as done.
  bool Due(int64_t now_us);

 private:
  int64_t intervalUs_;
  int64_t lastUs_ = 0;
  bool started_ = false;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SCREEN_PAINTER_H_
