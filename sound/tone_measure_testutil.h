// Measures of rendered or recorded sound that the tests of the sound
// mixer, of the Morse audio files and of the real sidetone share: how
// strong one pitch is in a stretch of samples.

#ifndef PAXMERE_SOUND_TONE_MEASURE_TESTUTIL_H_
#define PAXMERE_SOUND_TONE_MEASURE_TESTUTIL_H_

#include <cstddef>
#include <vector>

namespace paxmere {

// The peak amplitude of the hz component of samples[from, to) at rate
// samples a second (Goertzel's filter): a sine of amplitude a at hz gives
// a, other pitches nothing where the stretch holds whole cycles of each.
double ToneAmplitude(const std::vector<float>& samples, size_t from, size_t to,
                     double hz, int rate);

// The RMS of samples[from, to).
double Rms(const std::vector<float>& samples, size_t from, size_t to);

}  // namespace paxmere

#endif  // PAXMERE_SOUND_TONE_MEASURE_TESTUTIL_H_
