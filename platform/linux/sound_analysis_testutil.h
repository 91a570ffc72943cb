// Measures recorded sidetone, for the tests that check what the trainer
// plays (through the JackRecorder) and the benchmarks: where each tone
// starts and ends, its pitch, how its envelope rises and falls, and how
// much of its energy spills beside its pitch (a click spreads wide).

#ifndef PAXMERE_PLATFORM_LINUX_SOUND_ANALYSIS_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_SOUND_ANALYSIS_TESTUTIL_H_

#include <cstdint>
#include <vector>

namespace paxmere {

// One tone: samples [start, end) hold it, from its first non-zero sample
// to its last.
struct RecordedTone {
  int64_t start = 0;
  int64_t end = 0;
  int64_t length() const { return end - start; }
};

// The tones of a recording. The sidetone is exact zeros while silent, and
// a sounding sine touches zero only in single samples, so a run of at
// least minGap zeros separates two tones. Samples the recording lost
// (NaN) belong to the tone they interrupt: a loss never splits a tone,
// nor makes one amid silence.
std::vector<RecordedTone> FindTones(const std::vector<float>& samples,
                                    int minGap);
// True when some sample of the tone was lost: its shape and length are
// not known.
bool HasLostSamples(const std::vector<float>& samples,
                    const RecordedTone& tone);

// The pitch of samples [from, to) in Hz, from the positive-going zero
// crossings (interpolated between samples); 0 with fewer than two.
double MeasurePitch(const std::vector<float>& samples, int64_t from, int64_t to,
                    int sampleRate);

// Amplitude and phase of a sine at hz fitted to samples [from, to):
// samples[i] ~ amplitude * sin(2 pi hz i / rate + phase).
struct SineFit {
  double amplitude = 0;
  double phase = 0;
};
SineFit FitSine(const std::vector<float>& samples, int64_t from, int64_t to,
                double hz, int sampleRate);

// The largest difference between the tone's envelope and a raised cosine
// rising over rampSamples from its start and falling over rampSamples to
// its end, as a fraction of the full level. The envelope is read where
// the fitted sine is at least half its amplitude.
double EnvelopeError(const std::vector<float>& samples,
                     const RecordedTone& tone, double hz, int sampleRate,
                     int rampSamples);

// The strongest component of samples [from, to) at least offsetHz away
// from hz (up to hz + 4 kHz), against the component at hz, in dB.
double SidebandDb(const std::vector<float>& samples, int64_t from, int64_t to,
                  double hz, int sampleRate, double offsetHz);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SOUND_ANALYSIS_TESTUTIL_H_
