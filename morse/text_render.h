// Morse audio: a text file played by the sender, with the timing and fists
// of the trainer's own stations and reading practice, and rendered through
// the sidetone's waveform instead of the speaker. The sender runs on a
// simulated machine of its own, in virtual time, so a text of hours
// renders in seconds and every run with the same seed gives the same
// samples. The trainer's render (app/render/morse_render.h, for `paxmere
// --render`) calls it within the trainer's bounds.

#ifndef PAXMERE_MORSE_TEXT_RENDER_H_
#define PAXMERE_MORSE_TEXT_RENDER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "files/file_store.h"
#include "morse/sender.h"
#include "sound/band_conditions.h"
#include "sound/sample_sink.h"

namespace paxmere {

struct RenderSettings {
  int16_t speed = 150;   // characters a minute
  uint16_t pitch = 650;  // Hz
  FistStyle fist = FistStyle::Electronic;
  int16_t effectiveSpeed = 0;  // Farnsworth spacing; 0 off
  uint32_t seed = 1;           // of the straight keys' variations
  int sampleRate = 48000;
  // The band the text is heard on (clean unless set): noise and fading
  // all through, and with a chance of qrm in 100 a line an interfering
  // signal; with a pitch spread each line's pitch lies up to that many Hz
  // either side of pitch, within lowestPitch to highestPitch. Drawn from
  // the seed's numbers only when set.
  BandConditions band;
  int16_t pitchSpread = 0;
  uint16_t lowestPitch = 1;
  uint16_t highestPitch = UINT16_MAX;
  // A text file larger than this is not read.
  size_t maxTextBytes = SIZE_MAX;
};

// After each line: the lines rendered so far and the seconds of audio.
using RenderProgress = std::function<void(int lines, double seconds)>;

// A name that RenderText can read: one that a text file can be opened by.
bool UsableTextName(const std::string& name);

// Plays the text file textName (read from files, as the reading practice
// reads its texts: line by line, each ended by a blank) into sink. False
// with the reason when the file cannot be read or the sink refuses samples.
// Leaves the host and every module as it found them.
bool RenderText(FileStore& files, const std::string& textName,
                const RenderSettings& settings, SampleSink& sink,
                const RenderProgress& progress, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_MORSE_TEXT_RENDER_H_
