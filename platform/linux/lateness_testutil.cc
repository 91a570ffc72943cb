/*
 * Reads per-thread run-queue waits from /proc and the tick's own report, and turns what they show
 * into reasons for calling a timed attempt late. One-off sums and a background watch share the
 * same walk over threads; the watch stores running totals stamped with monotonic time, and a query
 * subtracts two of them under the mutex. Reasons collect as text in a Lateness, which the retry
 * loop checks after an attempt to decide whether to return, try again or skip.
 */
#include "platform/linux/lateness_testutil.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

// The second figure of a thread's schedstat: its time waiting on a run
// queue.
int64_t WaitNs(const std::string& task) {
  std::ifstream in(task + "/schedstat");
  int64_t run = -1, wait = -1;
  in >> run >> wait;
  // A thread that has ended fails the read and gives -1, which callers must keep out of their
  // sums.
  return in ? wait : -1;
}

// True for a thread under a real-time policy: the 41st field of its stat,
// after the name in parentheses (which may hold anything). Read through
// the stream, which takes a thread that has just ended for an empty file.
bool RealTime(const std::string& task) {
  std::ifstream in(task + "/stat");
  std::string stat;
  std::getline(in, stat);
  size_t name = stat.rfind(')');
  if (name == std::string::npos) return false;
  // Skipping the parenthesis and the space starts at field 3, so i matches the field number and
  // the loop leaves field 41 in the string.
  std::istringstream fields(stat.substr(name + 2));
  std::string field;
  for (int i = 3; i <= 41 && fields >> field; ++i) {
  }
  return fields && field != "0";
}

// Calls visit with the /proc path and the id of each thread of process
// pid that keeps its time (see CpuWaitWatch), and whether it is a
// real-time one; false if the process has gone.
bool ForEachThread(
    pid_t pid,
    const std::function<void(const std::string&, const std::string&, bool)>&
        visit) {
  const std::string main = std::to_string(pid);
  const std::string tasks = "/proc/" + main + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string tid = entry->d_name;
    if (tid[0] == '.') continue;
    std::string task = tasks + "/" + tid;
    bool realTime = RealTime(task);
    // The main thread's id equals the process id.
    if (tid == main || realTime) visit(task, tid, realTime);
  }
  closedir(dir);
  return true;
}

}  // namespace

void Lateness::Note(const std::string& why) {
  if (!why_.empty()) why_ += ", ";
  why_ += why;
}

int64_t ThreadCpuWaitNs() { return WaitNs("/proc/thread-self"); }

int64_t ProcessCpuWaitNs(const std::vector<pid_t>& pids) {
  int64_t total = 0;
  for (pid_t pid : pids) {
    ForEachThread(pid, [&](const std::string& task, const std::string&,
                           bool) {
      total += std::max<int64_t>(WaitNs(task), 0);
    });
  }
  return total;
}

// thread_ is declared last in the class, so the mutex, the looks and the stop flag exist before
// Run can touch them.
CpuWaitWatch::CpuWaitWatch(std::vector<pid_t> pids, int64_t everyNs)
    : thread_([this, pids = std::move(pids), everyNs] { Run(pids, everyNs); }) {}

CpuWaitWatch::~CpuWaitWatch() {
  stop_ = true;
  thread_.join();
}

void CpuWaitWatch::Run(const std::vector<pid_t>& pids, int64_t everyNs) {
  const std::string mine = std::to_string(gettid());
  std::map<std::string, int64_t> seen;  // each thread's wait, as last read
  int64_t waited = 0;
  bool first = true;
  int64_t realTimeWaited = 0;
  auto look = [&](const std::string& task, const std::string& tid,
                  bool realTime) {
    if (tid == mine) return;
    int64_t ns = WaitNs(task);
    if (ns < 0) return;
    // A known id keeps its old figure here: read at 700 and then 950, it adds 250. In the first
    // round a thread adds nothing, as its wait predates the watch.
    auto [at, fresh] = seen.try_emplace(tid, ns);
    // A thread begun since the last look waited all its time since.
    int64_t more = 0;
    if (fresh) {
      if (!first) more = ns;
    } else {
      // A reused id may show less than the ended thread did; the floor keeps the totals from
      // falling.
      more = std::max<int64_t>(ns - at->second, 0);
      at->second = ns;
    }
    waited += more;
    if (realTime) realTimeWaited += more;
  };
  while (!stop_.load()) {
    int64_t now = MonotonicNs();
    bool any = false;
    // The call stands left of the || so that one living process does not stop the rest from being
    // looked at.
    for (pid_t pid : pids) any = ForEachThread(pid, look) || any;
    if (!any) return;
    first = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      looks_.push_back({now, waited, realTimeWaited});
    }
    SleepUntilNs(now + everyNs);
  }
}

int64_t CpuWaitWatch::WaitedNs(int64_t fromNs, int64_t toNs,
                               bool realTimeOnly) const {
  std::lock_guard<std::mutex> lock(mu_);
  // With looks at 0, 500 and 1000, a span from 600 to 900 is measured from the look at 500 to the
  // one at 1000.
  auto after = std::lower_bound(
      looks_.begin(), looks_.end(), toNs,
      [](const Look& look, int64_t ns) { return look.ns < ns; });
  auto before = std::upper_bound(
      looks_.begin(), looks_.end(), fromNs,
      [](int64_t ns, const Look& look) { return ns < look.ns; });
  if (after == looks_.end() || before == looks_.begin()) return -1;
  const Look& first = *std::prev(before);
  return realTimeOnly ? after->realTimeWaitedNs - first.realTimeWaitedNs
                      : after->waitedNs - first.waitedNs;
}

TickFigures ReportedTick(const std::string& report) {
  TickFigures figures;
  size_t tick = report.find("tick: ");
  unsigned long long ticks = 0, late = 0, dropped = 0;
  if (tick == std::string::npos ||
      std::sscanf(report.c_str() + tick,
                  "tick: %llu ticks, %llu late, %llu dropped, worst %lf",
                  &ticks, &late, &dropped, &figures.worstMs) != 4) {
    return figures;
  }
  figures.late = late;
  figures.dropped = dropped;
  size_t priority = report.find("ms late, ", tick);
  figures.realtime = priority != std::string::npos &&
                     report.compare(priority + 9, 10, "SCHED_FIFO") == 0;
  return figures;
}

// Both figures must come from the same run of the tick, now being the later, or the unsigned
// differences wrap. With a tick of 3414 us the limit is 853500 ns, so a worst of 0.90 ms is noted
// and 0.80 ms is not.
void NoteTickLateness(const TickFigures& now, Lateness* lateness,
                      const TickFigures& before) {
  uint64_t late = now.late - before.late;
  uint64_t dropped = now.dropped - before.dropped;
  if (late + dropped > 0) {
    lateness->Note("the tick ran " + std::to_string(late) +
                   " ticks late and dropped " + std::to_string(dropped));
  } else if (!now.realtime && now.worstMs * 1e6 >= kLateWaitNs) {
    char text[100];
    std::snprintf(text, sizeof text,
                  "the tick, at normal priority, began %.2f ms late",
                  now.worstMs);
    lateness->Note(text);
  }
}

void RunOnTime(const std::function<void(Lateness*)>& attempt) {
  std::string why;
  for (int round = 1; round <= 2; ++round) {
    Lateness lateness;
    attempt(&lateness);
    // Failure is checked first, so a late attempt that also failed stays a failure and is not
    // repeated.
    if (testing::Test::HasFailure() || !lateness.late()) return;
    why += (round == 1 ? "" : "; then ") + lateness.why();
    if (round == 1) {
      std::printf("The machine came late (%s): once more\n",
                  lateness.why().c_str());
    }
  }
  // The skip returns from this function only; code after the call in the test still runs.
  GTEST_SKIP() << "the machine came late twice: " << why;
}

}  // namespace paxmere
