// The command line of `paxmere --render`: which text, which audio file, and
// the sender's settings. paxmere's entry point asks it first, before the
// trainer's own options, and runs the render instead of the trainer when
// it is one.

#ifndef PAXMERE_APP_RENDER_RENDER_OPTIONS_H_
#define PAXMERE_APP_RENDER_RENDER_OPTIONS_H_

#include <string>
#include <vector>

#include "morse/text_render.h"

namespace paxmere {

struct RenderRequest {
  std::string textFile;
  std::string outFile;
  RenderSettings settings;
};

// True when the arguments ask for a render (one of them is --render=...).
bool IsRenderCommand(const std::vector<std::string>& args);

// --render=TEXTFILE --out=FILE, then any of --speed=CPM (30 to 350, default
// 150), --pitch=HZ (200 to 1500, default 650), --fist=0..3 (electronic,
// bug, good and poor straight key), --effective=CPM (0 to 350, 0 off),
// the band: --qrn=0..10 (noise), --qsb=0..100 (fading depth, percent),
// --qsb-rate=0..60 (fades a minute), --qrm=0..100 (interference, percent)
// and --spread=0..500 (Hz), each 0 off; and --seed=N. False with the reason
// for anything else or a value out of its range.
bool ParseRenderRequest(const std::vector<std::string>& args,
                        RenderRequest* request, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_APP_RENDER_RENDER_OPTIONS_H_
