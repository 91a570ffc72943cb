// The trainer's Morse audio files, as `paxmere --render` makes them: what
// is checked before anything is made, so that a render that cannot be done
// leaves every file as it was, and the render itself (morse/text_render.h)
// held within the bounds the trainer keeps its own texts and pitches to.
// paxmere's entry point calls both.

#ifndef PAXMERE_APP_RENDER_MORSE_RENDER_H_
#define PAXMERE_APP_RENDER_MORSE_RENDER_H_

#include <string>

#include "files/file_store.h"
#include "morse/text_render.h"
#include "sound/sample_sink.h"

namespace paxmere {

// textName must be a file that RenderMorse can read (found among files as
// it finds it, a regular file that opens, within the bound of a reading
// text), and outName none that the audio may replace: neither the text
// itself nor one of the trainer's files (app/settings/trainer_files.h).
// False with the name at fault in *name and the reason in *error.
bool CheckRender(FileStore& files, const std::string& textName,
                 const std::string& outName, std::string* name,
                 std::string* error);

// RenderText with settings, a text no larger than a reading text and each
// line's pitch within the pitches the trainer's settings allow.
bool RenderMorse(FileStore& files, const std::string& textName,
                 const RenderSettings& settings, SampleSink& sink,
                 const RenderProgress& progress, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_APP_RENDER_MORSE_RENDER_H_
