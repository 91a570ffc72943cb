#include "app/render/morse_render.h"

#include "app/settings/file_bounds.h"
#include "app/settings/settings.h"
#include "app/settings/trainer_files.h"
#include "runtime/text_file.h"

namespace paxmere {

bool CheckRender(FileStore& files, const std::string& textName,
                 const std::string& outName, std::string* name,
                 std::string* error) {
  *name = textName;
  if (!UsableTextName(textName)) {
    *error = "not a usable file name";
    return false;
  }
  std::string found = ResolveFileName(textName, files.ListDirectory());
  if (files.OpenFile(found, kMaxTextBytes, error) == nullptr) return false;
  *name = outName;
  *error = RefusedOutput(outName, found, "the text being rendered");
  return error->empty();
}

bool RenderMorse(FileStore& files, const std::string& textName,
                 const RenderSettings& settings, SampleSink& sink,
                 const RenderProgress& progress, std::string* error) {
  RenderSettings held = settings;
  held.lowestPitch = kPitchRange.min;
  held.highestPitch = kPitchRange.max;
  held.maxTextBytes = kMaxTextBytes;
  return RenderText(files, textName, held, sink, progress, error);
}

}  // namespace paxmere
