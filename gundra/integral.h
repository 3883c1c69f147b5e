// Committed doses: the integral of a dose-rate series over the times of the activity file in
// work, up to an upper end in days after intake.
#pragma once
#include <string>
#include <vector>

#include "gundra/state.h"

namespace qiro::gundra {

// A series over the N times of the activity file in work, in double precision, with its
// PCHIM derivatives once they are formed.
struct Series {
  std::vector<double> x, y, d;
};
Series make_series(const State& st, int N, const float* values, int stride = 1);

// Integral of the series from the first time to tEnd (all points when the last time is not
// beyond tEnd). With one time point the single value is the dose. An upper end at or before
// the first time gives 0 and a log line. A negative interpolation error code stops the run with
// a message naming what was integrated.
float Committed(State& st, Series& s, float tEnd, bool& SKIP, const std::string& what);

// Integral of an already prepared series (derivatives set by Committed) from the first time to
// tUpper, without the all-points rule (genetic dose).
float PartialIntegral(State& st, const Series& s, float tUpper, bool& SKIP, const std::string& what);

}  // namespace qiro::gundra
