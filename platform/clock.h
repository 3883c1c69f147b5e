// The clock: one read gives the date and the time of day to hundredths of a second.
#pragma once
#include <functional>

namespace qiro {

struct ClockReading {
  int year = 0, month = 0, day = 0;        // year with century, month 1-12
  int hour = 0, minute = 0, second = 0;    // local time, 24-hour
  int hundredths = 0;
};

// Local date and time now, from one read of the system clock.
ClockReading read_clock();

// A source of readings; programs hold one so tests can inject a fixed time.
using ClockSource = std::function<ClockReading()>;
inline ClockSource system_clock_source() { return [] { return read_clock(); }; }

// Seconds since local midnight, with hundredths (for elapsed-time figures).
double seconds_of_day(const ClockReading& r);

}  // namespace qiro
