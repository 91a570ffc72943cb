// paxmere's tick step for the browser's audio thread: the second, small
// WebAssembly module, built without Asyncify (standalone, no JavaScript of
// Emscripten's), that the page's AudioWorklet instantiates and calls from
// its process(). It holds the keyer (keyer/) with its decoder, the
// typed-letter operator (morse/typed_keying.h) and the sidetone's tone
// generator (sound/) on a WorkletPlatform (platform/web/worklet_platform.h,
// which says what the page and it exchange). No main: the worklet calls
// what it exports.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "keyer/keyer_port.h"
#include "morse/typed_keying.h"
#include "platform/web/worklet_platform.h"

namespace {

// What the module holds, made by paxmere_tick_init: the exported calls
// reach it here, as a module's calls have no object to hand down.
struct TickModule {
  TickModule(int sampleRate, paxmere::PaddleLines lines)
      : platform(sampleRate, lines, &paxmere::ApplyKeyerRequest) {
    platform.SetLetterKeyer(&typed);
  }
  paxmere::WorkletPlatform platform;
  paxmere::TypedKeying typed;
  std::vector<int32_t> history;  // as the page hands it over
};
std::unique_ptr<TickModule> module;

}  // namespace

extern "C" {

// The sample rate of the audio context and the serial paddle's lines (as
// modem status bits): the platform, made once.
EMSCRIPTEN_KEEPALIVE void paxmere_tick_init(int sampleRate, int dotLine,
                                            int dashLine) {
  if (module != nullptr) return;
  paxmere::PaddleLines lines{static_cast<uint8_t>(dotLine),
                             static_cast<uint8_t>(dashLine)};
  module = std::make_unique<TickModule>(sampleRate, lines);
  paxmere::SetHost(&module->platform);
}

// Room for ints int32s, for the history; where it is.
EMSCRIPTEN_KEEPALIVE int32_t* paxmere_tick_buffer(int ints) {
  module->history.assign(static_cast<size_t>(ints > 0 ? ints : 0), 0);
  return module->history.data();
}

// Runs the history the page put in the buffer (count int32s).
EMSCRIPTEN_KEEPALIVE void paxmere_tick_replay(int count, double next) {
  module->platform.Replay(module->history.data(), count,
                          static_cast<uint64_t>(next));
  module->history = {};
}

EMSCRIPTEN_KEEPALIVE void paxmere_tick_input(int event, double stamp) {
  module->platform.Input(event, static_cast<int64_t>(stamp));
}

EMSCRIPTEN_KEEPALIVE void paxmere_tick_request(int seq, double at, int code,
                                               int v0, int v1, int v2,
                                               int v3) {
  paxmere::TickRequest request;
  request.code = static_cast<uint8_t>(code);
  request.values[0] = v0;
  request.values[1] = v1;
  request.values[2] = v2;
  request.values[3] = v3;
  module->platform.Request(seq, static_cast<uint64_t>(at), request);
}

// Renders n samples from the sample `frame` on (paxmere_tick_samples).
EMSCRIPTEN_KEEPALIVE void paxmere_tick_render(double frame, int n) {
  module->platform.Render(static_cast<int64_t>(frame), n);
}

// Where Render puts its samples, always the same place.
EMSCRIPTEN_KEEPALIVE const float* paxmere_tick_samples() {
  return module->platform.samples();
}

EMSCRIPTEN_KEEPALIVE const int32_t* paxmere_tick_report() {
  return module->platform.report().data();
}

EMSCRIPTEN_KEEPALIVE int paxmere_tick_report_count() {
  return static_cast<int>(module->platform.report().size());
}

EMSCRIPTEN_KEEPALIVE void paxmere_tick_report_clear() {
  module->platform.ClearReport();
}

EMSCRIPTEN_KEEPALIVE void paxmere_tick_stop() { module->platform.Stop(); }

}  // extern "C"
