#include "app/render/morse_render.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/settings/file_bounds.h"
#include "app/settings/settings.h"
#include "app/settings/trainer_files.h"
#include "app/shared/band_signals.h"
#include "base/short_string.h"
#include "base/tick.h"
#include "keyer/keyer_port.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "platform/sim/sim_platform.h"
#include "runtime/dos_services.h"
#include "runtime/text_file.h"
#include "sound/band_mixer.h"

namespace paxmere {

namespace {

// Turns the simulated speaker's record into samples: each tone sounds from
// the tick it was turned on to the tick it was turned off, through the
// station's voice of the band mixer with its rise and fall, under the
// band's conditions, and each interfering signal from the tick it began.
class ToneRenderer {
 public:
  ToneRenderer(int sampleRate, const BandConditions& band, SampleSink& sink)
      : mixer_(sampleRate), sink_(sink), sampleRate_(sampleRate) {
    mixer_.SetConditions(band);
  }

  bool Take(const std::vector<SimPlatform::ToneChange>& changes,
            const std::vector<SimPlatform::QrmStart>& signals) {
    size_t next = 0;
    for (const SimPlatform::ToneChange& change : changes) {
      for (; next < signals.size() && signals[next].tick <= change.tick;
           ++next) {
        if (!Start(signals[next])) return false;
      }
      if (!RenderUntil(change.tick)) return false;
      hz_ = change.hz;
    }
    for (; next < signals.size(); ++next) {
      if (!Start(signals[next])) return false;
    }
    return true;
  }
  // The silence after the last tone up to tick (the gaps that end the
  // text, which a listener or a decoder waits for), and the last fall of
  // the tone, the noise and any interference.
  bool Finish(uint64_t tick) {
    hz_ = 0;
    if (!RenderUntil(tick)) return false;
    mixer_.SetConditions({});
    mixer_.StopQrm();
    return Render(mixer_.rampSamples());
  }
  double seconds() const { return static_cast<double>(done_) / sampleRate_; }

 private:
  static constexpr int kBlock = 1024;

  bool Start(const SimPlatform::QrmStart& start) {
    if (!RenderUntil(start.tick)) return false;
    mixer_.StartQrm(start.signal);
    return true;
  }
  bool RenderUntil(uint64_t tick) {
    uint64_t target = tick * kTickMicroseconds * sampleRate_ / 1000000;
    return target <= done_ || Render(target - done_);
  }
  bool Render(uint64_t count) {
    while (count > 0) {
      int block = static_cast<int>(std::min<uint64_t>(count, kBlock));
      mixer_.Render(0, hz_, buffer_, block);
      if (!sink_.Write(buffer_, block)) return false;
      done_ += block;
      count -= block;
    }
    return true;
  }

  BandMixer mixer_;
  SampleSink& sink_;
  int sampleRate_;
  uint16_t hz_ = 0;
  uint64_t done_ = 0;
  float buffer_[kBlock];
};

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
  pitch = std::clamp<int>(pitch, kPitchRange.min, kPitchRange.max);
  SetSenderStyle(settings.speed, static_cast<uint16_t>(pitch), settings.fist,
                 settings.effectiveSpeed, WordSpacing::Paris);
  return static_cast<uint16_t>(pitch);
}

bool Refuse(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// A name that TextFile can take, as the trainer's names are kept.
bool UsableTextName(const std::string& name) {
  return !name.empty() && name.size() <= ShortString::kCapacity &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool CheckRender(FileStore& files, const std::string& textName,
                 const std::string& outName, std::string* name,
                 std::string* error) {
  *name = textName;
  if (!UsableTextName(textName)) return Refuse(error, "not a usable file name");
  std::string found = ResolveFileName(textName, files.ListDirectory());
  if (files.OpenFile(found, kMaxTextBytes, error) == nullptr) return false;
  *name = outName;
  *error = RefusedOutput(outName, found, "the text being rendered");
  return error->empty();
}

bool RenderMorse(FileStore& files, const std::string& textName,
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
  // Not a trainer's exercise: its words are spaced as Morse tools and the
  // stated speed count them.
  SetSenderStyle(settings.speed, settings.pitch, settings.fist,
                 settings.effectiveSpeed, WordSpacing::Paris);

  TextFile file;
  if (!file.OpenRead(ShortString(textName), kMaxTextBytes)) {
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
