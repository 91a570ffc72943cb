// The real trainer, build/paxmere, run in a pseudo-terminal of 80 x 25
// with the keyboard as its paddle, by the benchmarks and the fault tests:
// they type letters (keyed for them at the keyer's speed), count and read
// every byte the trainer writes to the terminal, read the CPU time of all
// its threads and end it with a signal.

#ifndef PAXMERE_TESTS_HARNESS_TRAINER_SESSION_TESTUTIL_H_
#define PAXMERE_TESTS_HARNESS_TRAINER_SESSION_TESTUTIL_H_

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace paxmere {

class TrainerSession {
 public:
  TrainerSession() = default;
  ~TrainerSession();  // Ends the trainer if it still runs.
  TrainerSession(const TrainerSession&) = delete;
  TrainerSession& operator=(const TrainerSession&) = delete;

  // Starts paxmere with args in dir. False with the reason on failure.
  bool Start(const std::vector<std::string>& args, const std::string& dir,
             std::string* whyNot);

  // Types text one letter at a time, waiting gapMs after each, so that
  // each is keyed before the next.
  void Type(const std::string& text, int gapMs = 1200);
  // Waits until the trainer has written nothing for quietMs, at most
  // limitMs; false if it never fell quiet.
  bool AwaitQuiet(int quietMs, int limitMs);
  // Waits until more than `bytes` bytes have been written, at most limitMs;
  // false if no more came.
  bool AwaitOutput(uint64_t bytes, int limitMs);
  // True once the output so far holds text.
  bool Shown(const std::string& text) const;
  // Waits until it does, at most limitMs.
  bool AwaitShown(const std::string& text, int limitMs) const;

  // The trainer's process; -1 before the start and after the end.
  pid_t pid() const { return pid_; }

  // Bytes written to the terminal since the start.
  uint64_t bytes() const { return bytes_.load(); }
  // CPU time of every thread of the trainer so far, in nanoseconds; -1
  // when it cannot be read.
  int64_t CpuNs() const;

  // Everything written to the terminal so far.
  std::string output() const;

  // Sends the signal and waits for the end: the exit code (128 + the
  // signal for a death by signal), or -1 when the trainer did not end
  // within 3 s and was killed, or had already gone.
  int Terminate(int signal = 15);

 private:
  void Read();

  pid_t pid_ = -1;
  int master_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> readerDone_{false};
  std::atomic<uint64_t> bytes_{0};
  std::atomic<int64_t> lastOutputNs_{0};
  mutable std::mutex outputMu_;
  std::string output_;
};

}  // namespace paxmere

#endif  // PAXMERE_TESTS_HARNESS_TRAINER_SESSION_TESTUTIL_H_
