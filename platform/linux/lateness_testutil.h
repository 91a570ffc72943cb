// How the real-time tests tell a machine that came late from a fault.
// Only the recorders, the tick clock and the kernel's scheduler say that
// the machine came late, never the figures under test: a recorder that
// lost periods, a JACK server that ran a period over, a tick begun late,
// a thread kept waiting for a CPU while it could have run (the second
// figure of /proc/PID/task/TID/schedstat, which nothing but a busy
// machine makes grow). An attempt notes every such sign in a Lateness and
// judges its timing only where there was none; a late attempt is made
// once more, and a case late twice is skipped with the reasons. So a
// wrong pitch, a length that is wrong while nothing came late or a tone
// that never sounds still fails.

#ifndef PAXMERE_PLATFORM_LINUX_LATENESS_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_LATENESS_TESTUTIL_H_

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/tick.h"

namespace paxmere {

// The reasons an attempt came late, in the words of its skip.
class Lateness {
 public:
  void Note(const std::string& why);
  bool late() const { return !why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  std::string why_;
};

// How long the calling thread has waited for a CPU so far, in ns; -1 where
// the kernel does not say.
int64_t ThreadCpuWaitNs();
// How long the threads of the processes that keep their time have waited
// so far, together: each one's main thread (the trainer's foreground, a
// terminal's only one) and every real-time one (the tick, the sound's
// callback, the serial line's), which make what is timed. The others
// (a reader of the terminal, a sound server's messages) make nothing of
// the kind, and a busy machine keeps them waiting all the time.
int64_t ProcessCpuWaitNs(const std::vector<pid_t>& pids);

// Looks at the threads of some processes that keep their time (as above)
// every everyNs, from a thread of its own (which it leaves out where it
// watches its own process), and keeps how long they have waited for a
// CPU together.
class CpuWaitWatch {
 public:
  explicit CpuWaitWatch(std::vector<pid_t> pids, int64_t everyNs = 500000);
  ~CpuWaitWatch();
  CpuWaitWatch(const CpuWaitWatch&) = delete;
  CpuWaitWatch& operator=(const CpuWaitWatch&) = delete;

  // How long the threads waited between the monotonic times fromNs and
  // toNs, counted from the last look at or before fromNs to the first at
  // or after toNs, so never less than they did (a look the machine held
  // up only widens the span); -1 where no look brackets it. realTimeOnly
  // counts the real-time threads alone, for what they alone make.
  int64_t WaitedNs(int64_t fromNs, int64_t toNs,
                   bool realTimeOnly = false) const;

 private:
  struct Look {
    int64_t ns;
    int64_t waitedNs;  // since the watch began
    int64_t realTimeWaitedNs;
  };
  void Run(const std::vector<pid_t>& pids, int64_t everyNs);

  mutable std::mutex mu_;
  std::vector<Look> looks_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What makes a thread late: a quarter of a tick spent waiting for a CPU or
// begun after its deadline. Beside it the recordings' own steps (a period
// of the tests' JACK server, 1.3 ms) still keep an edge within the tests'
// bounds.
constexpr int64_t kLateWaitNs = int64_t{kTickMicroseconds} * 1000 / 4;

// What the report of the Linux platform's tick says (the trainer's with
// --verbose, at its end; LinuxPlatform::Report), all zero without one.
struct TickFigures {
  uint64_t late = 0;     // ticks begun a period late or more
  uint64_t dropped = 0;  // ticks dropped
  double worstMs = 0;
  bool realtime = true;  // at real-time priority
};
TickFigures ReportedTick(const std::string& report);
// Notes what came late of the tick between before and now: ticks run a
// period late or more, or dropped; or, without real-time priority, one
// begun kLateWaitNs or more late (an ordinary thread on a busy machine,
// which moves a keyed edge by as much; at real-time priority the tick
// keeps within the tests' bounds short of a late period). (The trainer's
// sound plays through the tests' JACK server, whose recorder tells what
// came late of that.)
void NoteTickLateness(const TickFigures& now, Lateness* lateness,
                      const TickFigures& before = {});

// Runs attempt, which notes in its Lateness whatever made it late; if it
// came late, once more; late again, the case is skipped with the reasons
// of both. An attempt that failed is not made again.
void RunOnTime(const std::function<void(Lateness*)>& attempt);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_LATENESS_TESTUTIL_H_
