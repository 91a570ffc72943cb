/*
 * Gives a name only to a single input-line bit; combined bits such as 0x30 yield nullptr.
 */
#include "platform/modem_lines.h"

namespace paxmere {

const char* LineName(uint8_t line) {
  switch (line) {
    case kLineRi:
      return "RI";
    case kLineDcd:
      return "DCD";
    case kLineDsr:
      return "DSR";
    case kLineCts:
      return "CTS";
    default:
      return nullptr;
  }
}

}  // namespace paxmere
