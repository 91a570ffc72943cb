// The local date and time from the system's clock and time zone: what the
// real platforms (Linux, the browser) answer to LocalTimeNow.

#ifndef PAXMERE_PLATFORM_SYSTEM_LOCAL_TIME_H_
#define PAXMERE_PLATFORM_SYSTEM_LOCAL_TIME_H_

#include "platform/platform.h"

namespace paxmere {

// A default LocalTime when the clock cannot be read.
LocalTime SystemLocalTime();

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_SYSTEM_LOCAL_TIME_H_
