#include "morse/text_render.h"

#include <algorithm>
#include <cstdint>

#include "base/short_string.h"
#include "keyer/keyer_port.h"
#include "morse/band_signals.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
#include "runtime/dos_services.h"
#include "runtime/text_file.h"
#include "sound/tone_renderer.h"

namespace paxmere {

namespace {

// The keyer counts the ticks the sender times itself by.
class InstalledKeyer {
 public:
  InstalledKeyer() {
    SetKeyerDefaults();
    InstallKeyer();
  }
  ~InstalledKeyer() { RemoveKeyer(); }
  InstalledKeyer(const InstalledKeyer&) = delete;
  InstalledKeyer& operator=(const InstalledKeyer&) = delete;
};

// The pitch of a line: the one set, or with a spread drawn around it.
uint16_t LinePitch(const RenderSettings& settings) {
  if (settings.pitchSpread <= 0) return settings.pitch;
  int spread = settings.pitchSpread;
  int pitch = settings.pitch + RandomBelow(2 * spread + 1) - spread;
  pitch = std::clamp<int>(pitch, settings.lowestPitch, settings.highestPitch);
  SetSenderStyle(settings.speed, static_cast<uint16_t>(pitch), settings.fist,
                 settings.effectiveSpeed);
  return static_cast<uint16_t>(pitch);
}

bool Refuse(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

}  // namespace

bool UsableTextName(const std::string& name) {
  return !name.empty() && name.size() <= ShortString::kCapacity &&
         name.find('\0') == std::string::npos;
}

bool RenderText(FileStore& files, const std::string& textName,
                const RenderSettings& settings, SampleSink& sink,
                const RenderProgress& progress, std::string* error) {
  if (!UsableTextName(textName)) return Refuse(error, "not a usable file name");
  SimPlatform sim;
  sim.UseFiles(&files);
  sim.SetSeed(settings.seed);
  ScopedHost host(&sim);
  BuildMorseTree();
  InstalledKeyer keyer;
  senderProgress = SenderProgress();
  SetSenderStyle(settings.speed, settings.pitch, settings.fist,
                 settings.effectiveSpeed);

  TextFile file;
  if (!file.OpenRead(ShortString(textName), settings.maxTextBytes)) {
    return Refuse(error,
                  file.error().empty() ? "cannot be read" : file.error());
  }
  ToneRenderer renderer(settings.sampleRate, settings.band, sink);
  bool written = true;
  for (int lines = 1; written && !file.AtEnd(); ++lines) {
    // As reading practice plays it: a longer line is cut, and a blank
    // keeps the last word apart from the next line's first.
    ShortString line = file.ReadLine(ShortString::kCapacity);
    line += ' ';
    uint16_t pitch = LinePitch(settings);
    QrmSignal signal;
    if (DrawQrm(settings.band.qrm, pitch, "CQ CQ", settings.speed, &signal)) {
      sim.StartQrm(signal);
    }
    SendText(line, true);
    written = renderer.Take(sim.tones(), sim.qrmStarts());
    sim.ClearRecords();
    if (progress) progress(lines, renderer.seconds());
  }
  file.Close();
  if (!written || !renderer.Finish(sim.Now())) {
    return Refuse(error, "the audio could not be written");
  }
  return true;
}

}  // namespace paxmere
