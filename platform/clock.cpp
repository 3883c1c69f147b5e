/*
 * Splits one system time stamp into local calendar fields and turns such fields into seconds of
 * the day.
 */
#include "platform/clock.h"

#include <ctime>

namespace qiro {

ClockReading read_clock() {
  std::timespec ts{};
  std::timespec_get(&ts, TIME_UTC);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  ClockReading r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  // A leap second may arrive as 60; it is held at 59.
  r.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  r.hundredths = static_cast<int>(ts.tv_nsec / 10000000L);
  return r;
}

double seconds_of_day(const ClockReading& r) {
  return r.hour * 3600.0 + r.minute * 60.0 + r.second + r.hundredths / 100.0;
}

}  // namespace qiro
