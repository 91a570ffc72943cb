/*
 * Puts the keyer's modules back to their starting state and drives an installed keyer from a list
 * of presses, collecting its events tick by tick.
 */
#include "keyer/keyer_testutil.h"

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "keyer/keying_trace.h"
#include "platform/platform.h"

namespace paxmere {

void ResetKeyerModules() {
  SetKeyerDefaults();
  {
    // The queue is the tick step's; it is emptied as installation does.
    TickExclusion exclusion;
    ResetEventQueue();
  }
  ResetTickCount();
  SetCountdownTicks(0);
  ClearKeyingTrace();
}

KeyerRig::KeyerRig() {
  ResetKeyerModules();
  InstallKeyer();
  ApplyKeyerSettings(100, 800, 3000, 1000);
  // Drops whatever the setup recorded, so that tests see only what their own ticks cause.
  sim.ClearRecords();
  sim.SetOperator([this](uint64_t tick) { Step(tick); });
}

KeyerRig::~KeyerRig() {
  sim.SetOperator(nullptr);
  RemoveKeyer();
}

std::vector<KeyerRig::Posted> KeyerRig::Run(uint64_t ticks) {
  std::vector<Posted> log;
  for (uint64_t i = 0; i < ticks; ++i) {
    // Single steps make Now() the tick that posted the event.
    sim.Advance(1);
    while (PendingEvents() > 0) log.push_back({sim.Now(), NextEvent()});
  }
  return log;
}

void KeyerRig::Step(uint64_t tick) {
  bool dot = false, dash = false;
  for (const Closed& p : presses_) {
    if (tick < p.from || tick > p.to) continue;
    dot = dot || p.dot;
    dash = dash || p.dash;
  }
  sim.SetContacts(dot, dash);
  if (onTick_) onTick_(tick);
}

std::string RecordedEvents::Text() const {
  std::string text;
  // The event's value is the index, so the string must keep the enum's order, with a dot at 1.
  for (KeyerEvent event : events) text += " .-| "[event];
  return text;
}

}  // namespace paxmere
