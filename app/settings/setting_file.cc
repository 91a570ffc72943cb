#include "app/settings/setting_file.h"

#include <algorithm>

namespace paxmere {

namespace {

bool IsPlainBaseName(const ShortString& base, std::string_view extension) {
  std::string_view name = base.view();
  bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return !control && name.find('/') == std::string_view::npos && name != "." &&
         name != ".." &&
         name.size() + extension.size() <= ShortString::kCapacity;
}

}  // namespace

bool OpenSettingFile(const ShortString& base, std::string_view extension,
                     size_t maxBytes, TextFile* file) {
  if (!IsPlainBaseName(base, extension)) return false;
  return file->OpenRead(base + extension, maxBytes);
}

}  // namespace paxmere
