/*
 * Clips each access to the screen's bytes before touching the host's memory, so callers may pass
 * offsets that lie partly or wholly outside it.
 */
#include "console/video_memory.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace paxmere {

namespace {

// The part [first, first + count) of [offset, offset + count) that lies on
// the screen; count is 0 when none does.
struct Span {
  int first;
  int count;
};

Span OnScreen(int offset, int count) {
  int first = std::max(offset, 0);
  int last = std::min(offset + std::max(count, 0), kVideoBytes);
  return {first, std::max(last - first, 0)};
}

}  // namespace

void PutCell(int offset, uint8_t character, uint8_t attribute) {
  // Both bytes must fit, so a cell is written whole or not at all.
  if (offset < 0 || offset + 1 >= kVideoBytes) return;
  uint8_t* video = Host().VideoMemory();
  video[offset] = character;
  video[offset + 1] = attribute;
}

void CopyFromScreen(int offset, int count, uint8_t* out) {
  if (count <= 0) return;
  std::memset(out, 0, count);
  Span span = OnScreen(offset, count);
  if (span.count == 0) return;
  // With offset -2 and count 6, the span is 4 bytes from 0 and lands at out + 2, behind two zeros.
  std::memcpy(out + (span.first - offset), Host().VideoMemory() + span.first,
              span.count);
}

void CopyToScreen(int offset, int count, const uint8_t* in) {
  Span span = OnScreen(offset, count);
  if (span.count == 0) return;
  std::memcpy(Host().VideoMemory() + span.first, in + (span.first - offset),
              span.count);
}

}  // namespace paxmere
