// A JACK client that records what another client plays: the tests of the
// sidetone and the benchmarks connect one to the trainer's output (the
// server the tests start, tests/jack/, is named by JACK_DEFAULT_SERVER)
// and look at the samples and at the server's time of each. The process
// callback only copies into memory taken beforehand; the foreground reads
// what it has published.

#ifndef PAXMERE_PLATFORM_LINUX_JACK_RECORDER_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_JACK_RECORDER_TESTUTIL_H_

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace paxmere {

class Lateness;

class JackRecorder {
 public:
  // Room for this much sound; what comes after is dropped.
  explicit JackRecorder(int maxSeconds = 120);
  ~JackRecorder();  // Closes.
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;

  // Connects to the server and starts recording silence. False with the
  // reason where no server answers.
  bool Open(std::string* whyNot);
  void Close();

  // Connects the first audio output of the JACK client named client
  // (waiting up to limitMs for it to appear); from then on the recording
  // holds what it plays. False if none appeared, or the server did not
  // run the connection within limitMs.
  bool ConnectClient(const std::string& client, int limitMs);

  int sampleRate() const { return rate_; }
  // The server's period, in frames.
  int periodFrames() const { return period_; }
  // Samples recorded so far; each one stays as it is once published.
  int64_t frames() const { return frames_.load(std::memory_order_acquire); }
  float sample(int64_t i) const { return samples_[i]; }
  // A copy of samples [from, to), cut to what has been recorded.
  std::vector<float> Samples(int64_t from, int64_t to) const;

  // The monotonic clock (as MonotonicNs reads it) at which the server
  // handled sample i: the start of its period plus its place in it.
  int64_t SampleTimeNs(int64_t i) const;
  // The sample the server handles at the monotonic time ns (may lie
  // beyond what has been recorded).
  int64_t SampleAt(int64_t ns) const;

  // Periods the server ran without this client keeping up (on a busy
  // machine its thread may be woken too late). Their frames are recorded
  // as kLost, so that the indexes keep to the server's clock and a gap is
  // never taken for silence.
  uint64_t gaps() const { return gaps_.load(); }
  static constexpr float kLost = std::numeric_limits<float>::quiet_NaN();
  // The server's xruns so far: periods some client did not finish in
  // time, whose sound may be missing or stale for every client.
  uint64_t xruns() const { return xruns_.load(); }

  // The counts above, taken before a recording, so that what came late
  // for it can be told afterwards.
  struct Counts {
    uint64_t gaps = 0;
    uint64_t xruns = 0;
  };
  Counts counts() const { return {gaps(), xruns()}; }
  // Notes in lateness the periods lost and the xruns since before; true
  // if there were any. (The recorder runs after the client it records, so
  // a period that client did not finish in time is one the recorder lost
  // too: what it did record is the client's, whatever the server says.)
  bool NoteLateness(const Counts& before, Lateness* lateness) const;

 private:
  static int Process(uint32_t frames, void* self);
  static int Xrun(void* self);
  void Record(uint32_t frames);

  int maxSeconds_;
  void* client_ = nullptr;  // jack_client_t
  void* port_ = nullptr;    // jack_port_t
  int rate_ = 0;
  int period_ = 0;
  std::vector<float> samples_;
  std::atomic<int64_t> frames_{0};
  // The server's frame count at sample 0; written by the first period.
  std::atomic<int64_t> firstFrame_{-1};
  std::atomic<uint64_t> gaps_{0};
  std::atomic<uint64_t> xruns_{0};
  // The monotonic clock minus JACK's clock, in microseconds.
  int64_t clockOffsetUs_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_JACK_RECORDER_TESTUTIL_H_
