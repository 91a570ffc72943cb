#include "app/settings/setting_file.h"

#include "files/file_names.h"

namespace paxmere {

bool OpenSettingFile(const ShortString& base, std::string_view extension,
                     size_t maxBytes, TextFile* file) {
  if (FileNameFault(base.view(), extension) != nullptr) return false;
  IoResult();  // a failure left over from elsewhere is not this one's
  file->OpenRead(base + extension, maxBytes);
  return IoResult() == 0;
}

}  // namespace paxmere
