// Elapsed-time clock of the computational programs, in hundredths of a second.
#pragma once
#include "platform/clock.h"

namespace qiro {

// The first call returns 0 and remembers the time of day; every later call returns the
// hundredths of a second since the previous call (a midnight passed adds one day).
struct Clock100State {
  ClockSource source = system_clock_source();
  bool started = false;
  long prev = 0;
};
int Clock100(Clock100State& st);

}  // namespace qiro
