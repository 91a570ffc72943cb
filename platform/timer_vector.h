// The timer interrupt's vector as every platform keeps it, behind its
// GetTimerHandler and SetTimerHandler: the platform's own handler, in
// place while no keyer is installed, until the program installs another,
// and the platform's own again when the program installs none. The
// platform's own handler keeps nothing (a PC's kept the time of day, which
// every platform here has from its system).
// The tick step runs what it holds; on Linux it does so on a thread of its
// own while the foreground installs, so the vector is atomic.

#ifndef PAXMERE_PLATFORM_TIMER_VECTOR_H_
#define PAXMERE_PLATFORM_TIMER_VECTOR_H_

#include <atomic>

#include "platform/platform.h"

namespace paxmere {

class TimerVector {
 public:
  static void IdleTimerHandler() {}

  TickHandler Get() const { return handler_.load(); }
  void Set(TickHandler handler) {
    handler_.store(handler != nullptr ? handler : &IdleTimerHandler);
  }
  // Runs the handler installed; from the platform's tick step.
  void RunHandler() const { handler_.load()(); }

 private:
  std::atomic<TickHandler> handler_{&IdleTimerHandler};
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_TIMER_VECTOR_H_
