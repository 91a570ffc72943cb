/*
 * Drains a reader into a string in chunks of up to 64 KiB, until it reports the end or fails.
 */
#include "platform/file_store.h"

namespace paxmere {

bool ReadAll(std::unique_ptr<FileReader> reader, std::string* contents,
             std::string* error) {
  contents->clear();
  if (reader == nullptr) return false;
  char buffer[65536];
  for (;;) {
    long n = reader->Read(buffer, sizeof buffer, error);
    if (n < 0) {
      // A failure midway leaves no partial text behind.
      contents->clear();
      return false;
    }
    if (n == 0) return true;
    contents->append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace paxmere
