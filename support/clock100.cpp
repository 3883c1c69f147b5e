/*
 * Turns successive time-of-day readings into intervals, using state the caller keeps.
 */
#include "support/clock100.h"

namespace qiro {

int Clock100(Clock100State& st) {
  const ClockReading r = st.source();
  const long now = ((r.hour * 60L + r.minute) * 60L + r.second) * 100L + r.hundredths;
  if (!st.started) {
    st.started = true;
    st.prev = now;
    return 0;
  }
  long d = now - st.prev;
  // Going from 8639990 to 10 gives 20.
  if (d < 0) d += 8640000L;
  st.prev = now;
  return static_cast<int>(d);
}

}  // namespace qiro
