#include "files/file_names.h"

#include <algorithm>

namespace paxmere {

static_assert(kMaxFileNameBytes == 255, "the fault of a long name says 255");

const char* FileNameFault(std::string_view base, std::string_view extension) {
  if (base.empty() && extension.empty()) return "is empty";
  if (base.find('/') != std::string_view::npos) return "holds a \"/\"";
  if (std::any_of(base.begin(), base.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
      })) {
    return "holds a control character";
  }
  if (base == "." || base == "..") return "is \".\" or \"..\"";
  if (base.size() + extension.size() > kMaxFileNameBytes) {
    return extension.empty()
               ? "is longer than the 255 bytes of a file name"
               : "is so long that the 255 bytes of a file name would cut "
                 "off its extension";
  }
  return nullptr;
}

}  // namespace paxmere
