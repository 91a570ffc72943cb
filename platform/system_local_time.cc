/*
 * Turns the C library's broken-down time into calendar numbers, adding 1900 to the year and 1 to
 * the month.
 */
#include "platform/system_local_time.h"

#include <time.h>

namespace paxmere {

LocalTime SystemLocalTime() {
  time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) return LocalTime();
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min};
}

}  // namespace paxmere
