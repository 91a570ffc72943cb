/*
 * Tests the base name together with its extension first, so a faulty name never gets as far as
 * OpenRead.
 */
#include "app/settings/setting_file.h"

#include "files/file_names.h"

namespace paxmere {

bool OpenSettingFile(const ShortString& base, std::string_view extension,
                     size_t maxBytes, TextFile* file) {
  if (FileNameFault(base.view(), extension) != nullptr) return false;
  return file->OpenRead(base + extension, maxBytes);
}

}  // namespace paxmere
