/*
 * Keeps the current platform in one pointer, which SetHost swaps and Host reads. SetHost must
 * install a platform before Host is called, or the process aborts. The helpers below need only the
 * FileReader and Platform interfaces.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace paxmere {

namespace {
Platform* current = nullptr;
}  // namespace

Platform& Host() {
  if (current == nullptr) {
    std::fputs("paxmere: no platform installed\n", stderr);
    std::abort();
  }
  return *current;
}

Platform* SetHost(Platform* platform) {
  Platform* previous = current;
  current = platform;
  return previous;
}

bool ReadAll(std::unique_ptr<FileReader> reader, std::string* contents,
             std::string* error) {
  contents->clear();
  // The reason the failed open left in error stands.
  if (reader == nullptr) return false;
  char buffer[65536];
  for (;;) {
    long n = reader->Read(buffer, sizeof buffer, error);
    if (n < 0) {
      // Drops what was read before the failure, so false comes with empty contents.
      contents->clear();
      return false;
    }
    if (n == 0) return true;
    contents->append(buffer, static_cast<size_t>(n));
  }
}

void BlankVideo(uint8_t* video) {
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = ' ';
    video[i + 1] = 0x07;
  }
}

void Platform::WaitForTick() {
  // Taken before the wait, since ready() compares against it.
  uint64_t start = TicksPassed();
  WaitUntil([this, start] { return TicksPassed() != start; });
}

}  // namespace paxmere
