#include "morse/text_render.h"

#include <cstdint>

#include "base/short_string.h"
#include "keyer/keyer_port.h"
#include "morse/band_signals.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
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

// The voice each line is sent in, drawn from the host's random numbers as
// the line comes (after the sender's draws for the line before, so that
// one seed gives one render): the sender's pitch, within the spread when
// one is set, and any interfering signal the band's chance gives the line.
class LineVoices {
 public:
  explicit LineVoices(const RenderSettings& settings) : settings_(settings) {}

  // Sets the sender to the next line's pitch; true with *signal when an
  // interfering signal joins the line.
  bool Next(QrmSignal* signal) const {
    const RenderSettings& s = settings_;
    uint16_t pitch = s.pitch;
    if (s.pitchSpread > 0) {
      pitch = DrawPitch(s.pitch, s.pitchSpread, s.lowestPitch, s.highestPitch);
      SetSenderStyle(s.speed, pitch, s.fist, s.effectiveSpeed,
                     WordSpacing::Paris);
    }
    return DrawQrm(s.band.qrm, pitch, "CQ CQ", s.speed, signal);
  }

 private:
  const RenderSettings& settings_;
};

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
  // Each part is set up from the settings before the text plays, from the
  // top down: the sender's style and the lines' voices, the text, the
  // machine's random numbers, the sound.
  // Not a trainer's exercise: its words are spaced as Morse tools and the
  // stated speed count them.
  SetSenderStyle(settings.speed, settings.pitch, settings.fist,
                 settings.effectiveSpeed, WordSpacing::Paris);
  LineVoices voices(settings);
  SimPlatform sim;
  sim.UseFiles(&files);
  ScopedHost host(&sim);
  BuildMorseTree();
  InstalledKeyer keyer;
  senderProgress = SenderProgress();
  TextFile file;
  if (!file.OpenRead(ShortString(textName), settings.maxTextBytes)) {
    return Refuse(error,
                  file.error().empty() ? "cannot be read" : file.error());
  }
  sim.SetSeed(settings.seed);
  ToneRenderer renderer(settings.sampleRate, settings.band, sink);

  bool written = true;
  for (int lines = 1; written && !file.AtEnd(); ++lines) {
    // As reading practice plays it: a longer line is cut, and a blank
    // keeps the last word apart from the next line's first.
    ShortString line = file.ReadLine(ShortString::kCapacity);
    line += ' ';
    QrmSignal signal;
    if (voices.Next(&signal)) sim.StartQrm(signal);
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
