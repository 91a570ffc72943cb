// Where rendered audio goes, one mono block of samples (full scale +-1) at
// a time: a sound file on the real machine, a buffer in the tests. The
// Morse audio renderer writes to one.

#ifndef PAXMERE_SOUND_SAMPLE_SINK_H_
#define PAXMERE_SOUND_SAMPLE_SINK_H_

namespace paxmere {

class SampleSink {
 public:
  virtual ~SampleSink() = default;
  // False when the samples could not be taken (a full disk); the sink
  // then keeps its reason.
  virtual bool Write(const float* samples, int count) = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_SOUND_SAMPLE_SINK_H_
